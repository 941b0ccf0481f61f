/*
 * Keeps one configuration value in a variant whose alternative is picked from the ValueType at
 * construction. That alternative decides which GetValue and SetValue overloads succeed: the
 * numeric and bool ones go through Read and Store, while text is copied out through CopyStringOut.
 * There is no conversion between types, so reading an INT property as long long gives
 * AFW_CONFIG_E_TYPE_MISMATCH. The read-only and encrypt marks are only reported here; SetValue
 * does not consult them.
 */
#include "config/ConfigurationProperty.h"

#include "appfw/StringBuffer.h"

namespace appfw::config {

namespace {

// 0, 0.0, false or the empty text, according to the type.
ConfigurationProperty::Variant InitialValue(ValueType type)
{
    // The type of each literal selects the variant's alternative. A plain 0 for LONG would store
    // an int, and each later access as long long would then fail.
    switch (type)
    {
    case ValueType::UINT:
        return 0u;
    case ValueType::LONG:
        return 0LL;
    case ValueType::ULONG:
        return 0uLL;
    case ValueType::FLOAT:
        return 0.0f;
    case ValueType::DOUBLE:
        return 0.0;
    case ValueType::BOOL:
        return false;
    case ValueType::STRING:
        return std::string();
    // INT is handled here, together with values that have no case of their own.
    default:
        return 0;
    }
}

} // namespace

// The identifier is copied into a std::string, so it must not be null; the store checks that
// before it creates a property.
ConfigurationProperty::ConfigurationProperty(const char* id, bool readOnly, bool encrypt, ValueType type)
    : Unknown("ConfigurationProperty", nullptr), m_id(id), m_readOnly(readOnly), m_encrypt(encrypt), m_type(type),
      m_value(InitialValue(type))
{
}

HRESULT ConfigurationProperty::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IConfigurationProperty)
        return GetInterface(static_cast<IConfigurationProperty*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

template <class T>
HRESULT ConfigurationProperty::Read(T* pValue) const
{
    if (pValue == nullptr)
        return E_POINTER;
    // get_if gives null when another alternative is held, and *pValue is then left unchanged.
    const T* pStored = std::get_if<T>(&m_value);
    if (pStored == nullptr)
        return AFW_CONFIG_E_TYPE_MISMATCH;
    *pValue = *pStored;
    return S_OK;
}

template <class T>
HRESULT ConfigurationProperty::Store(const T& value)
{
    // Assigning to a variant would switch it to the new type without complaint. This test is what
    // keeps the type fixed.
    if (!std::holds_alternative<T>(m_value))
        return AFW_CONFIG_E_TYPE_MISMATCH;
    m_value = value;
    return S_OK;
}

HRESULT ConfigurationProperty::GetID(char* buffer, int size, int* pLength)
{
    return CopyStringOut(m_id, buffer, size, pLength);
}

HRESULT ConfigurationProperty::IsReadOnly()
{
    return m_readOnly ? S_OK : S_FALSE;
}

HRESULT ConfigurationProperty::IsEncrypt()
{
    return m_encrypt ? S_OK : S_FALSE;
}

HRESULT ConfigurationProperty::GetValueType(ValueType* pType)
{
    if (pType == nullptr)
        return E_POINTER;
    *pType = m_type;
    return S_OK;
}

// The argument's exact type picks the overload and with it the alternative to match: on a DOUBLE
// property SetValue(5) is a mismatch, while SetValue(5.0) succeeds.
HRESULT ConfigurationProperty::GetValue(int* pValue) { return Read(pValue); }
HRESULT ConfigurationProperty::SetValue(int value) { return Store(value); }
HRESULT ConfigurationProperty::GetValue(unsigned int* pValue) { return Read(pValue); }
HRESULT ConfigurationProperty::SetValue(unsigned int value) { return Store(value); }
HRESULT ConfigurationProperty::GetValue(long long* pValue) { return Read(pValue); }
HRESULT ConfigurationProperty::SetValue(long long value) { return Store(value); }
HRESULT ConfigurationProperty::GetValue(unsigned long long* pValue) { return Read(pValue); }
HRESULT ConfigurationProperty::SetValue(unsigned long long value) { return Store(value); }
HRESULT ConfigurationProperty::GetValue(float* pValue) { return Read(pValue); }
HRESULT ConfigurationProperty::SetValue(float value) { return Store(value); }
HRESULT ConfigurationProperty::GetValue(double* pValue) { return Read(pValue); }
HRESULT ConfigurationProperty::SetValue(double value) { return Store(value); }
HRESULT ConfigurationProperty::GetValue(bool* pValue) { return Read(pValue); }
HRESULT ConfigurationProperty::SetValue(bool value) { return Store(value); }

HRESULT ConfigurationProperty::GetValue(char* buffer, int size, int* pLength)
{
    // The type is checked before the buffer arguments are used, so a mismatch is reported whatever
    // they are.
    const std::string* pText = std::get_if<std::string>(&m_value);
    if (pText == nullptr)
        return AFW_CONFIG_E_TYPE_MISMATCH;
    return CopyStringOut(*pText, buffer, size, pLength);
}

HRESULT ConfigurationProperty::SetValue(const char* text)
{
    if (text == nullptr)
        return E_POINTER;
    // Store deduces its type from the argument, and the variant holds std::string, not const
    // char*, hence the explicit conversion.
    return Store(std::string(text));
}

HRESULT ConfigurationProperty::GetComment(char* buffer, int size, int* pLength)
{
    return CopyStringOut(m_comment, buffer, size, pLength);
}

HRESULT ConfigurationProperty::SetComment(const char* comment)
{
    // Null clears the comment just as an empty text does; assigning it directly to a std::string
    // would be undefined.
    m_comment = comment != nullptr ? comment : "";
    return S_OK;
}

} // namespace appfw::config
