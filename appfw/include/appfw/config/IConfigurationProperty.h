/*
 * Contract of a single property, whose value is read and written through overloads. There is one
 * GetValue and SetValue pair for each valid ValueType, and the static type of the argument picks
 * the pair at compile time.
 */
#pragma once

#include "appfw/IUnknown.h"
#include "appfw/config/ValueType.h"

namespace appfw::config {

inline constexpr GUID IID_IConfigurationProperty = {0x12637EA0, 0x577A, 0x4483, {0x9A, 0xAD, 0x15, 0x5C, 0x05, 0xD1, 0x25, 0x00}};

// One typed configuration value with its marks and comment.
struct IConfigurationProperty : public IUnknown
{
    virtual HRESULT GetID(char* buffer, int size, int* pLength) = 0;
    // The HRESULT carries the answer, as there is no out parameter.
    virtual HRESULT IsReadOnly() = 0;
    virtual HRESULT IsEncrypt() = 0;
    virtual HRESULT GetValueType(ValueType* pType) = 0;
    virtual HRESULT GetValue(int* pValue) = 0;
    virtual HRESULT SetValue(int value) = 0;
    virtual HRESULT GetValue(unsigned int* pValue) = 0;
    virtual HRESULT SetValue(unsigned int value) = 0;
    virtual HRESULT GetValue(long long* pValue) = 0;
    // A plain long matches no overload exactly and makes the call ambiguous, so cast it to long
    // long first.
    virtual HRESULT SetValue(long long value) = 0;
    virtual HRESULT GetValue(unsigned long long* pValue) = 0;
    virtual HRESULT SetValue(unsigned long long value) = 0;
    virtual HRESULT GetValue(float* pValue) = 0;
    virtual HRESULT SetValue(float value) = 0;
    virtual HRESULT GetValue(double* pValue) = 0;
    virtual HRESULT SetValue(double value) = 0;
    virtual HRESULT GetValue(bool* pValue) = 0;
    virtual HRESULT SetValue(bool value) = 0;
    virtual HRESULT GetValue(char* buffer, int size, int* pLength) = 0;
    // Without this overload a string literal would still compile, because a pointer converts
    // implicitly to bool and would select SetValue(bool).
    virtual HRESULT SetValue(const char* text) = 0;
    virtual HRESULT GetComment(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetComment(const char* comment) = 0;
};

} // namespace appfw::config
