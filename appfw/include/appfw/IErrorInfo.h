#pragma once

#include "appfw/IUnknown.h"

namespace appfw {

inline constexpr GUID IID_IErrorInfo = {0xF1A4B678, 0x780E, 0x4E55, {0x82, 0xFD, 0x53, 0x0D, 0xE0, 0x82, 0x95, 0xDA}};
inline constexpr GUID CLSID_ErrorInfo = {0xD480F219, 0x7F25, 0x41DB, {0xA3, 0x82, 0xA2, 0x4B, 0x9D, 0x0C, 0x12, 0xA2}};

// Error object: the failing operation (source) and what went wrong (error).
struct IErrorInfo : public IUnknown
{
    virtual HRESULT GetSource(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetSource(const char* text) = 0;
    virtual HRESULT GetError(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetError(const char* text) = 0;
    virtual HRESULT HasError() = 0;
};

} // namespace appfw
