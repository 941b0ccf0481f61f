/*
 * Declares the node for a camcorder's activities, recording medium, battery and position, with
 * values kept as texts. Nothing in the signatures states a unit or number format, so a caller must
 * parse a value before calculating with it.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEquipStatusPropertiesElement = {0x7DB3841F, 0x220C, 0x43A5, {0xAF, 0x58, 0x9D, 0x8C, 0xE6, 0x73, 0x25, 0xE6}};

// The properties part of a camcorder's status.
struct IEquipStatusPropertiesElement : public IDataElement
{
    virtual const char* GetActivities() = 0;
    virtual HRESULT SetActivities(const char* value) = 0;
    virtual const char* GetMediaSerial() = 0;
    virtual HRESULT SetMediaSerial(const char* value) = 0;
    virtual const char* GetMediaType() = 0;
    virtual HRESULT SetMediaType(const char* value) = 0;
    virtual const char* GetMediaRemain() = 0;
    virtual HRESULT SetMediaRemain(const char* value) = 0;
    virtual const char* GetBattery() = 0;
    virtual HRESULT SetBattery(const char* value) = 0;
    // Altitude, longitude and latitude are set by three separate calls, so a reader between them
    // can see a mixture of old and new coordinates.
    virtual const char* GetAltitude() = 0;
    virtual HRESULT SetAltitude(const char* value) = 0;
    virtual const char* GetLongitude() = 0;
    virtual HRESULT SetLongitude(const char* value) = 0;
    virtual const char* GetLatitude() = 0;
    virtual HRESULT SetLatitude(const char* value) = 0;
    virtual const char* GetGpsSource() = 0;
    virtual HRESULT SetGpsSource(const char* value) = 0;
};

} // namespace Trellick::SDK
