/*
 * Declares a reference-counted configuration entry whose identifier, marks and type are fixed at
 * construction, while its value and comment can change. Callers reach the value through overloads,
 * one pair for each alternative of the variant, and the private templates do the type check behind
 * them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "appfw/Unknown.h"
#include "appfw/config/IConfigurationProperty.h"

namespace appfw::config {

// A typed value with its identifier, marks and comment; made by the configuration store.
class ConfigurationProperty : public Unknown, public IConfigurationProperty
{
public:
    ConfigurationProperty(const char* id, bool readOnly, bool encrypt, ValueType type);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetID(char* buffer, int size, int* pLength) override;
    // Both marks are answered with S_OK for yes and S_FALSE for no.
    HRESULT IsReadOnly() override;
    HRESULT IsEncrypt() override;
    HRESULT GetValueType(ValueType* pType) override;
    // The pointer type has to match the property's type exactly; GetValueType tells a caller which
    // overload to use.
    HRESULT GetValue(int* pValue) override;
    HRESULT SetValue(int value) override;
    HRESULT GetValue(unsigned int* pValue) override;
    HRESULT SetValue(unsigned int value) override;
    HRESULT GetValue(long long* pValue) override;
    HRESULT SetValue(long long value) override;
    HRESULT GetValue(unsigned long long* pValue) override;
    HRESULT SetValue(unsigned long long value) override;
    HRESULT GetValue(float* pValue) override;
    HRESULT SetValue(float value) override;
    HRESULT GetValue(double* pValue) override;
    HRESULT SetValue(double value) override;
    HRESULT GetValue(bool* pValue) override;
    HRESULT SetValue(bool value) override;
    HRESULT GetValue(char* buffer, int size, int* pLength) override;
    HRESULT SetValue(const char* text) override;
    HRESULT GetComment(char* buffer, int size, int* pLength) override;
    HRESULT SetComment(const char* comment) override;

    // The value; the alternative held never changes after construction.
    typedef std::variant<int, unsigned int, long long, unsigned long long, float, double, bool, std::string> Variant;

private:
    // Both templates are defined in the source file, so they can be used only from there.
    template <class T>
    HRESULT Read(T* pValue) const;
    template <class T>
    HRESULT Store(const T& value);

    const std::string m_id;
    const bool m_readOnly;
    const bool m_encrypt;
    // Has to agree with the alternative held in m_value, and both come from the same constructor
    // argument. A new type needs its own alternative in Variant and a case in InitialValue.
    const ValueType m_type;
    Variant m_value;
    std::string m_comment;
};

} // namespace appfw::config
