#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipMetaShootLocationElement = {0x76534794, 0x764A, 0x4581, {0xB2, 0x0E, 0xAA, 0x79, 0x36, 0x33, 0xB8, 0xEA}};

// The shooting place of a metadata entry, its coordinates kept as texts.
struct IClipMetaShootLocationElement : public IDataElement
{
    virtual const char* GetPlaceName() = 0;
    virtual HRESULT SetPlaceName(const char* value) = 0;
    virtual const char* GetAltitude() = 0;
    virtual HRESULT SetAltitude(const char* value) = 0;
    virtual const char* GetLongitude() = 0;
    virtual HRESULT SetLongitude(const char* value) = 0;
    virtual const char* GetLatitude() = 0;
    virtual HRESULT SetLatitude(const char* value) = 0;
};

} // namespace Trellick::SDK
