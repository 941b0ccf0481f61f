/*
 * Implements a leaf node of nine texts that describe a camcorder's media, battery and position.
 * Getters and setters pass straight through to one TextValue per property, with no parsing, unit
 * conversion or check between fields here. The setters return the HRESULT of TextValue::Set, so a
 * failure there reaches the caller as it is.
 */
#include "Device/EquipStatusPropertiesElement.h"

namespace Trellick::SDK {

// This element has no child holders, so the parent pointer serves the base class alone.
EquipStatusPropertiesElement::EquipStatusPropertiesElement(IDataElement* pParent)
    : DataElementImpl("EquipStatusPropertiesElement", DataElementType::EquipStatusProperties, pParent)
{
}

const char* EquipStatusPropertiesElement::GetActivities()
{
    return m_activities.Get();
}

HRESULT EquipStatusPropertiesElement::SetActivities(const char* value)
{
    return m_activities.Set(value);
}

const char* EquipStatusPropertiesElement::GetMediaSerial()
{
    return m_mediaSerial.Get();
}

HRESULT EquipStatusPropertiesElement::SetMediaSerial(const char* value)
{
    return m_mediaSerial.Set(value);
}

const char* EquipStatusPropertiesElement::GetMediaType()
{
    return m_mediaType.Get();
}

HRESULT EquipStatusPropertiesElement::SetMediaType(const char* value)
{
    return m_mediaType.Set(value);
}

const char* EquipStatusPropertiesElement::GetMediaRemain()
{
    return m_mediaRemain.Get();
}

HRESULT EquipStatusPropertiesElement::SetMediaRemain(const char* value)
{
    return m_mediaRemain.Set(value);
}

// The charge is kept as text, so a caller that wants to compare or calculate has to convert it
// first.
const char* EquipStatusPropertiesElement::GetBattery()
{
    return m_battery.Get();
}

HRESULT EquipStatusPropertiesElement::SetBattery(const char* value)
{
    return m_battery.Set(value);
}

const char* EquipStatusPropertiesElement::GetAltitude()
{
    return m_altitude.Get();
}

// Altitude, longitude, latitude and GPS source are set one by one. Between these calls a reader
// can see a new altitude beside an old longitude, so set the whole position before handing the
// element on.
HRESULT EquipStatusPropertiesElement::SetAltitude(const char* value)
{
    return m_altitude.Set(value);
}

const char* EquipStatusPropertiesElement::GetLongitude()
{
    return m_longitude.Get();
}

HRESULT EquipStatusPropertiesElement::SetLongitude(const char* value)
{
    return m_longitude.Set(value);
}

const char* EquipStatusPropertiesElement::GetLatitude()
{
    return m_latitude.Get();
}

HRESULT EquipStatusPropertiesElement::SetLatitude(const char* value)
{
    return m_latitude.Set(value);
}

const char* EquipStatusPropertiesElement::GetGpsSource()
{
    return m_gpsSource.Get();
}

HRESULT EquipStatusPropertiesElement::SetGpsSource(const char* value)
{
    return m_gpsSource.Set(value);
}

} // namespace Trellick::SDK
