/*
 * Declares a node made purely of text properties, each with a getter, a setter and its own
 * TextValue. Numbers such as the battery charge or the latitude are texts in the interface too, so
 * a change to a numeric type would reach its callers. The class has no Create or Delete methods
 * because it has no child elements.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEquipStatusPropertiesElement.h"

namespace Trellick::SDK {

// A camcorder's activities, media, battery and position, as texts.
class EquipStatusPropertiesElement : public DataElementImpl<IEquipStatusPropertiesElement, IID_IEquipStatusPropertiesElement>
{
public:
    explicit EquipStatusPropertiesElement(IDataElement* pParent);

    const char* GetActivities() override;
    HRESULT SetActivities(const char* value) override;
    const char* GetMediaSerial() override;
    HRESULT SetMediaSerial(const char* value) override;
    const char* GetMediaType() override;
    HRESULT SetMediaType(const char* value) override;
    const char* GetMediaRemain() override;
    HRESULT SetMediaRemain(const char* value) override;
    const char* GetBattery() override;
    HRESULT SetBattery(const char* value) override;
    const char* GetAltitude() override;
    HRESULT SetAltitude(const char* value) override;
    const char* GetLongitude() override;
    HRESULT SetLongitude(const char* value) override;
    const char* GetLatitude() override;
    HRESULT SetLatitude(const char* value) override;
    const char* GetGpsSource() override;
    HRESULT SetGpsSource(const char* value) override;

private:
    // The nine fields are independent: setting one leaves the other eight as they were, and
    // nothing here marks them as belonging to the same reading.
    TextValue m_activities;
    TextValue m_mediaSerial;
    TextValue m_mediaType;
    TextValue m_mediaRemain;
    TextValue m_battery;
    TextValue m_altitude;
    TextValue m_longitude;
    TextValue m_latitude;
    TextValue m_gpsSource;
};

} // namespace Trellick::SDK
