#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IConnectionElement = {0x163D601B, 0x1574, 0x42AF, {0x84, 0xC1, 0x29, 0xA4, 0x85, 0x4A, 0xDC, 0xCA}};

// A neighbouring clip of the same shot (top, previous or next).
struct IConnectionElement : public IDataElement
{
    virtual const char* GetSerialNo() = 0;
    virtual HRESULT SetSerialNo(const char* value) = 0;
    virtual const char* GetClipName() = 0;
    virtual HRESULT SetClipName(const char* value) = 0;
    virtual const char* GetGlobalClipID() = 0;
    virtual HRESULT SetGlobalClipID(const char* value) = 0;
};

} // namespace Trellick::SDK
