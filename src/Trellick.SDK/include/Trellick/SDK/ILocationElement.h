/*
 * Describes a place as five separate texts, each with its own getter and setter.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_ILocationElement = {0x277991F1, 0x7C04, 0x4C19, {0xBC, 0x3B, 0xAA, 0x9B, 0x84, 0x99, 0xEA, 0x3D}};

// The place where a clip was shot.
struct ILocationElement : public IDataElement
{
    // Altitude, longitude and latitude are text, not numbers: a caller that calculates with them
    // has to parse them, and no unit or notation is fixed here.
    virtual const char* GetAltitude() = 0;
    virtual HRESULT SetAltitude(const char* value) = 0;
    virtual const char* GetLongitude() = 0;
    virtual HRESULT SetLongitude(const char* value) = 0;
    virtual const char* GetLatitude() = 0;
    virtual HRESULT SetLatitude(const char* value) = 0;
    virtual const char* GetSource() = 0;
    virtual HRESULT SetSource(const char* value) = 0;
    virtual const char* GetPlaceName() = 0;
    virtual HRESULT SetPlaceName(const char* value) = 0;
};

} // namespace Trellick::SDK
