/*
 * Supplies the parts of loading and saving that do not depend on a file format. Load and Save
 * check their arguments, hand the stored password to OnLoad or OnSave of the derived class, and
 * turn a failure into an error object from the source and message texts filled there. The
 * conversion methods are for those derived classes: the 32-bit integer readers build on the 64-bit
 * ones, and the floating-point methods keep to the C locale in both directions. SetPassword has to
 * come before the Load or Save that needs it.
 */
#include "config/ConfigurationLoader.h"

#include <cassert>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "appfw/AppFrameworkException.h"
#include "appfw/ErrorInfo.h"
#include "comptr.h"

namespace appfw::config {

namespace {

// Links a type's name in a file with its ValueType. Several names may share a type, so a name can
// change on a round trip: "short" is read as INT and written back as "int".
struct TypeName
{
    const char* name;
    ValueType type;
};

// The first name of each type is the one written.
const TypeName kTypeNames[] = {
    {"int", ValueType::INT},       {"short", ValueType::INT},      {"uint", ValueType::UINT},
    {"ushort", ValueType::UINT},   {"long", ValueType::LONG},      {"ulong", ValueType::ULONG},
    {"float", ValueType::FLOAT},   {"double", ValueType::DOUBLE},  {"bool", ValueType::BOOL},
    {"string", ValueType::STRING},
};

// A leading zero alone does not mean octal: "010" is read as ten, while "0x10" is read as sixteen.
int BaseOf(const char* text)
{
    return text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 16 : 10;
}

// Runs a standard text-to-number conversion; fails when no number starts the
// text or the conversion reports a range error.
template <class T, class Convert>
bool Parse(const char* text, T* pValue, Convert convert)
{
    char* pEnd = nullptr;
    // The conversions set errno on a range error but do not clear it on success, so an old ERANGE
    // would make a good number fail.
    errno = 0;
    const T value = convert(text, &pEnd);
    // The end pointer stays at the start when nothing could be converted, as with an empty text.
    // Characters after the number are accepted: "12abc" gives 12.
    if (pEnd == text || errno == ERANGE)
        return false;
    *pValue = value;
    return true;
}

// Numbers in files are written and read in the C locale, whatever the process
// locale: a Qt application takes the user's, whose decimal comma would turn
// "0.5" into 0 on reading and write "0,500000".
locale_t CLocale()
{
    // Created on the first call and kept for the life of the process, so no caller may free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Puts the calling thread in the C locale while it lives.
class CLocaleScope
{
public:
    // uselocale affects only the calling thread and returns the locale used before, which the
    // destructor puts back. Scopes may therefore nest.
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    // A copy would restore the saved locale a second time, perhaps after the thread had moved on
    // to another one.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    // This can be LC_GLOBAL_LOCALE, when the thread had no locale of its own; uselocale accepts
    // that value back.
    locale_t m_previous;
};

} // namespace

ConfigurationLoader::ConfigurationLoader(const char* name) : Unknown(name, nullptr) {}

HRESULT ConfigurationLoader::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IConfigurationLoader)
        return GetInterface(static_cast<IConfigurationLoader*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ConfigurationLoader::SetPassword(const char* password)
{
    if (password == nullptr)
        return E_POINTER;
    if (password[0] == '\0')
        return E_INVALIDARG;
    // The copy stays in use for later loads and saves until another password replaces it. As an
    // empty text is refused above, it cannot be reset this way.
    m_password = password;
    return S_OK;
}

HRESULT ConfigurationLoader::Load(const char* fileName, IConfiguration* pConfiguration, appfw::IErrorInfo** ppError)
{
    if (fileName == nullptr)
        return E_POINTER;
    if (fileName[0] == '\0')
        return E_INVALIDARG;
    if (pConfiguration == nullptr)
        return E_POINTER;

    std::string source;
    std::string message;
    HRESULT hr = E_FAIL;
    try
    {
        // Without a password set, the derived class gets an empty text, not null.
        hr = OnLoad(fileName, pConfiguration, source, message, m_password.c_str());
    }
    catch (const std::bad_alloc&)
    {
        hr = E_OUTOFMEMORY;
    }
    // Only failures from here on produce an error object; the argument checks above return their
    // code alone.
    if (FAILED(hr))
        ErrorInfo::Report(ppError, source.c_str(), message.c_str());
    return hr;
}

HRESULT ConfigurationLoader::Save(const char* fileName, IConfiguration* pConfiguration, appfw::IErrorInfo** ppError)
{
    if (fileName == nullptr)
        return E_POINTER;
    if (fileName[0] == '\0')
        return E_INVALIDARG;
    if (pConfiguration == nullptr)
        return E_POINTER;

    // Looks for one property that is not read-only before the derived class is asked to write.
    // With an empty or wholly read-only configuration the result is S_FALSE and OnSave is not
    // called.
    ComPtr<IConfigurationPropertyEnumerator> pEnumerator;
    HRESULT hr = pConfiguration->GetPropertyEnumerator(&pEnumerator);
    if (FAILED(hr))
        return hr;
    bool anyWritable = false;
    while (!anyWritable)
    {
        ComPtr<IConfigurationProperty> pProperty;
        hr = pEnumerator->Next(1, &pProperty, nullptr);
        if (FAILED(hr))
            return hr;
        // For a single property, a success code other than S_OK means that the end of the list is
        // reached.
        if (hr != S_OK)
            break;
        // IsReadOnly answers S_OK for yes and S_FALSE for no, so a test with SUCCEEDED would take
        // both as read-only.
        anyWritable = pProperty->IsReadOnly() != S_OK;
    }
    if (!anyWritable)
        return S_FALSE;

    std::string source;
    std::string message;
    try
    {
        hr = OnSave(fileName, pConfiguration, source, message, m_password.c_str());
    }
    catch (const std::bad_alloc&)
    {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr))
        ErrorInfo::Report(ppError, source.c_str(), message.c_str());
    return hr;
}

ValueType ConfigurationLoader::ToValueType(const char* name) const
{
    assert(name != nullptr);
    for (const TypeName& entry : kTypeNames)
    {
        // The comparison is exact, case included: "Int" is unknown.
        if (std::strcmp(entry.name, name) == 0)
            return entry.type;
    }
    return ValueType::INVALID;
}

const char* ConfigurationLoader::ToValueTypeString(ValueType type) const
{
    // The search stops at the first match, so the order of the table decides which name is
    // written. A type that is not in the table gives an empty text, and the pointers returned are
    // to literals that need no freeing.
    for (const TypeName& entry : kTypeNames)
    {
        if (entry.type == type)
            return entry.name;
    }
    return "";
}

// The 32-bit conversions read 64 bits and refuse numbers outside their own range
// rather than keep the low 32 bits of a number that does not fit.
bool ConfigurationLoader::ToInt32(const char* text, int* pValue) const
{
    assert(text != nullptr && pValue != nullptr);
    long long value = 0;
    // "3000000000" fits into 64 bits but exceeds 2147483647, so it is refused and *pValue keeps
    // its old content.
    if (!ToInt64(text, &value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    *pValue = static_cast<int>(value);
    return true;
}

bool ConfigurationLoader::ToUInt32(const char* text, unsigned int* pValue) const
{
    assert(text != nullptr && pValue != nullptr);
    unsigned long long value = 0;
    // strtoull accepts a minus sign and wraps: "-1" becomes 18446744073709551615, which this limit
    // then refuses.
    if (!ToUInt64(text, &value) || value > std::numeric_limits<unsigned int>::max())
        return false;
    *pValue = static_cast<unsigned int>(value);
    return true;
}

bool ConfigurationLoader::ToInt64(const char* text, long long* pValue) const
{
    assert(text != nullptr && pValue != nullptr);
    const int base = BaseOf(text);
    return Parse(text, pValue, [base](const char* t, char** ppEnd) { return std::strtoll(t, ppEnd, base); });
}

bool ConfigurationLoader::ToUInt64(const char* text, unsigned long long* pValue) const
{
    assert(text != nullptr && pValue != nullptr);
    const int base = BaseOf(text);
    return Parse(text, pValue, [base](const char* t, char** ppEnd) { return std::strtoull(t, ppEnd, base); });
}

bool ConfigurationLoader::ToFloat32(const char* text, float* pValue) const
{
    assert(text != nullptr && pValue != nullptr);
    errno = 0;
    // strtof_l takes the locale as an argument, so reading does not need to switch the thread's
    // locale. A number too large for a float, such as "1e50", sets ERANGE and is refused, though
    // ToFloat64 accepts it.
    const float value = strtof_l(text, nullptr, CLocale());
    if (errno == ERANGE)
        return false;
    *pValue = value;
    return true;
}

bool ConfigurationLoader::ToFloat64(const char* text, double* pValue) const
{
    assert(text != nullptr && pValue != nullptr);
    errno = 0;
    const double value = strtod_l(text, nullptr, CLocale());
    if (errno == ERANGE)
        return false;
    *pValue = value;
    return true;
}

bool ConfigurationLoader::ToBoolean(const char* text, bool* pValue) const
{
    assert(text != nullptr && pValue != nullptr);
    // Only these two lower-case words count; "True" and "1" are refused and leave *pValue as it
    // was.
    if (std::strcmp(text, "true") == 0)
        *pValue = true;
    else if (std::strcmp(text, "false") == 0)
        *pValue = false;
    else
        return false;
    return true;
}

std::string ConfigurationLoader::ToInt32String(int value) const
{
    return AppFrameworkException::FormatMessage("%d", value);
}

std::string ConfigurationLoader::ToUInt32String(unsigned int value) const
{
    return AppFrameworkException::FormatMessage("%u", value);
}

std::string ConfigurationLoader::ToInt64String(long long value) const
{
    return AppFrameworkException::FormatMessage("%lld", value);
}

std::string ConfigurationLoader::ToUInt64String(unsigned long long value) const
{
    return AppFrameworkException::FormatMessage("%llu", value);
}

std::string ConfigurationLoader::ToFloat32String(float value) const
{
    // The formatting call takes no locale, so the thread's own is switched. The scope ends only
    // after the returned text is built. "%f" writes six decimals: 0.5 gives "0.500000".
    const CLocaleScope scope;
    return AppFrameworkException::FormatMessage("%f", static_cast<double>(value));
}

std::string ConfigurationLoader::ToFloat64String(double value) const
{
    const CLocaleScope scope;
    return AppFrameworkException::FormatMessage("%lf", value);
}

std::string ConfigurationLoader::ToBooleanString(bool value) const
{
    return value ? "true" : "false";
}

} // namespace appfw::config
