/*
 * Puts typed, throwing calls over a store that reports through HRESULTs and caller-supplied
 * buffers. An access by identifier looks the property up, then goes through the property-level
 * accessor for the same type, which compares the stored value type before it reads or writes.
 * Failure codes from the store become ConfigurationExceptions that name the identifier, except
 * where reading that identifier is what failed. An assigned object also keeps one counted
 * reference to a configuration; the static accessors do not touch it and work on the pointer they
 * are given.
 */
#include "Settings/ConfigurationHelper.h"

#include <stdexcept>

#include "appfw/config/ConfigurationException.h"
#include "comptr.h"

namespace appfw::config {

namespace {

// The property of id, with a reference that the caller's pointer owns.
ComPtr<IConfigurationProperty> FindProperty(IConfiguration* pConfiguration, const char* id)
{
    if (id == nullptr)
        throw std::invalid_argument("The argument cannot be null.");
    ComPtr<IConfigurationProperty> pProperty;
    const HRESULT hr = pConfiguration->GetProperty(id, &pProperty);
    // The message uses the caller's id, as there is no property to ask for its own; the store's
    // code travels on in the exception.
    if (FAILED(hr))
        throw ConfigurationException(AppFrameworkException::FormatMessage("Not found ID. -> %s", id), hr);
    return pProperty;
}

// Throws unless the property holds a value of the expected type.
void CheckValueType(IConfigurationProperty* pProperty, ValueType expected)
{
    ValueType type = ValueType::INVALID;
    const HRESULT hr = pProperty->GetValueType(&type);
    if (FAILED(hr))
        throw ConfigurationException(AppFrameworkException::FormatMessage(
                                         "Failed to get value type. -> ID:%s",
                                         ConfigurationHelper::GetPropertyID(pProperty).c_str()),
                                     hr);
    // Nothing is converted: an INT property asked for as BOOL ends here, before its value is read
    // or overwritten.
    if (type != expected)
        throw ConfigurationException(AppFrameworkException::FormatMessage(
                                         "The value type is different. -> ID:%s",
                                         ConfigurationHelper::GetPropertyID(pProperty).c_str()),
                                     AFW_CONFIG_E_TYPE_MISMATCH);
}

void ThrowOnFailure(HRESULT hr, const char* format, IConfigurationProperty* pProperty)
{
    // The identifier is fetched only on failure; if that fetch fails too, GetPropertyID's
    // exception is thrown in place of this one.
    if (FAILED(hr))
        throw ConfigurationException(
            AppFrameworkException::FormatMessage(format, ConfigurationHelper::GetPropertyID(pProperty).c_str()), hr);
}

// Reads a text through the buffer convention of the store: the first call gives
// the length, the second copies the text with its terminator into the string.
template <class Read>
std::string ReadText(Read read, HRESULT& hr)
{
    int length = 0;
    read(nullptr, 0, &length);
    hr = S_OK;
    if (length < 1)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // One more than the string's size is offered because the terminator goes into the string's own
    // closing null: for "abc" length is 3, the string has 3 characters and the buffer size passed
    // is 4.
    hr = read(&text[0], length + 1, &length);
    return text;
}

template <class T>
T ReadValue(IConfigurationProperty* pProperty, ValueType expected)
{
    CheckValueType(pProperty, expected);
    T value{};
    // The type of value picks the store's GetValue overload, so T and expected must name the same
    // type.
    ThrowOnFailure(pProperty->GetValue(&value), "Failed to get value. -> ID:%s", pProperty);
    return value;
}

template <class T>
void WriteValue(IConfigurationProperty* pProperty, ValueType expected, T value)
{
    CheckValueType(pProperty, expected);
    ThrowOnFailure(pProperty->SetValue(value), "Failed to set value. -> ID:%s", pProperty);
}

} // namespace

ConfigurationHelper::~ConfigurationHelper()
{
    *this = nullptr;
}

ConfigurationHelper& ConfigurationHelper::operator=(IConfiguration* pConfiguration)
{
    // The new reference is taken before the old one is released: assigning the configuration
    // already held, with a count of 1, goes to 2 and back to 1, whereas releasing first would
    // destroy it.
    if (pConfiguration != nullptr)
        pConfiguration->AddRef();
    IConfiguration* pPrevious = m_pConfiguration;
    m_pConfiguration = pConfiguration;
    if (pPrevious != nullptr)
        pPrevious->Release();
    return *this;
}

std::string ConfigurationHelper::GetPropertyID(IConfigurationProperty* pProperty)
{
    HRESULT hr = S_OK;
    std::string id = ReadText(
        [pProperty](char* buffer, int size, int* pLength) { return pProperty->GetID(buffer, size, pLength); }, hr);
    if (FAILED(hr))
        throw ConfigurationException("Failed to get ID.", hr);
    return id;
}

template <>
std::string ConfigurationHelper::GetPropertyValue<std::string>(IConfigurationProperty* pProperty)
{
    // Text cannot go through ReadValue because its size is known only after a first call, so the
    // type check and the error report are spelled out here.
    CheckValueType(pProperty, ValueType::STRING);
    HRESULT hr = S_OK;
    std::string value = ReadText(
        [pProperty](char* buffer, int size, int* pLength) { return pProperty->GetValue(buffer, size, pLength); }, hr);
    ThrowOnFailure(hr, "Failed to get value. -> ID:%s", pProperty);
    return value;
}

template <>
int ConfigurationHelper::GetPropertyValue<int>(IConfigurationProperty* pProperty)
{
    return ReadValue<int>(pProperty, ValueType::INT);
}

template <>
bool ConfigurationHelper::GetPropertyValue<bool>(IConfigurationProperty* pProperty)
{
    return ReadValue<bool>(pProperty, ValueType::BOOL);
}

template <>
void ConfigurationHelper::SetPropertyValue<bool>(IConfigurationProperty* pProperty, bool value)
{
    WriteValue(pProperty, ValueType::BOOL, value);
}

template <>
void ConfigurationHelper::SetPropertyValue<const char*>(IConfigurationProperty* pProperty, const char* value)
{
    WriteValue(pProperty, ValueType::STRING, value);
}

template <>
void ConfigurationHelper::SetPropertyValue<int>(IConfigurationProperty* pProperty, int value)
{
    WriteValue(pProperty, ValueType::INT, value);
}

template <>
std::string ConfigurationHelper::GetValue<std::string>(IConfiguration* pConfiguration, const char* id)
{
    // The temporary ComPtr lives until the end of the full expression, so the property stays
    // referenced while its text is copied out; the other accessors by identifier rely on this too.
    return GetPropertyValue<std::string>(FindProperty(pConfiguration, id));
}

template <>
int ConfigurationHelper::GetValue<int>(IConfiguration* pConfiguration, const char* id)
{
    return GetPropertyValue<int>(FindProperty(pConfiguration, id));
}

template <>
bool ConfigurationHelper::GetValue<bool>(IConfiguration* pConfiguration, const char* id)
{
    return GetPropertyValue<bool>(FindProperty(pConfiguration, id));
}

template <>
void ConfigurationHelper::SetValue<bool>(IConfiguration* pConfiguration, const char* id, bool value)
{
    SetPropertyValue<bool>(FindProperty(pConfiguration, id), value);
}

template <>
void ConfigurationHelper::SetValue<const char*>(IConfiguration* pConfiguration, const char* id, const char* value)
{
    SetPropertyValue<const char*>(FindProperty(pConfiguration, id), value);
}

template <>
void ConfigurationHelper::SetValue<int>(IConfiguration* pConfiguration, const char* id, int value)
{
    SetPropertyValue<int>(FindProperty(pConfiguration, id), value);
}

} // namespace appfw::config
