#pragma once

#include <string>

#include "appfw/Unknown.h"
#include "appfw/config/IConfigurationLoader.h"

namespace appfw::config {

// Base of the configuration loaders: argument checks, the password, the error
// object, and the conversions between values and their text in files.
class ConfigurationLoader : public Unknown, public IConfigurationLoader
{
public:
    explicit ConfigurationLoader(const char* name);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT SetPassword(const char* password) override;
    HRESULT Load(const char* fileName, IConfiguration* pConfiguration, appfw::IErrorInfo** ppError) override;
    HRESULT Save(const char* fileName, IConfiguration* pConfiguration, appfw::IErrorInfo** ppError) override;

    // Type names in files; an unknown name gives ValueType::INVALID.
    ValueType ToValueType(const char* name) const;
    const char* ToValueTypeString(ValueType type) const;

    // Reading a value's text: true on success, and only then the value is written.
    // Integers are read in base 16 after "0x" or "0X", else in base 10.
    bool ToInt32(const char* text, int* pValue) const;
    bool ToUInt32(const char* text, unsigned int* pValue) const;
    bool ToInt64(const char* text, long long* pValue) const;
    bool ToUInt64(const char* text, unsigned long long* pValue) const;
    bool ToFloat32(const char* text, float* pValue) const;
    bool ToFloat64(const char* text, double* pValue) const;
    bool ToBoolean(const char* text, bool* pValue) const;

    std::string ToInt32String(int value) const;
    std::string ToUInt32String(unsigned int value) const;
    std::string ToInt64String(long long value) const;
    std::string ToUInt64String(unsigned long long value) const;
    std::string ToFloat32String(float value) const;
    std::string ToFloat64String(double value) const;
    std::string ToBooleanString(bool value) const;

protected:
    // Each loader reads and writes its file format; source and message describe a failure.
    virtual HRESULT OnLoad(const char* fileName, IConfiguration* pConfiguration, std::string& source,
                           std::string& message, const char* password) = 0;
    virtual HRESULT OnSave(const char* fileName, IConfiguration* pConfiguration, std::string& source,
                           std::string& message, const char* password) = 0;

private:
    std::string m_password;
};

} // namespace appfw::config
