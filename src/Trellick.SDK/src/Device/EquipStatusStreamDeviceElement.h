/*
 * Declares the streaming device as a flat set of text properties with one TextValue behind each
 * getter and setter pair. It stores what it is given and draws no conclusions from it, so states
 * such as the RTMP status are left for the reader to interpret. Use it through its interface, as
 * EquipStatusStreamingElement does, which names this class just where it creates the device.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEquipStatusStreamDeviceElement.h"

namespace Trellick::SDK {

// The device that carries a camcorder's stream.
class EquipStatusStreamDeviceElement : public DataElementImpl<IEquipStatusStreamDeviceElement, IID_IEquipStatusStreamDeviceElement>
{
public:
    explicit EquipStatusStreamDeviceElement(IDataElement* pParent);

    const char* GetVendor() override;
    HRESULT SetVendor(const char* value) override;
    const char* GetSerial() override;
    HRESULT SetSerial(const char* value) override;
    // Keep this spelling in step with the interface: override makes the compiler reject a name or
    // signature that has no match there.
    const char* GetMessages() override;
    HRESULT SetMessage(const char* value) override;
    const char* GetRtmpStatus() override;
    HRESULT SetRtmpStatus(const char* value) override;
    const char* GetType() override;
    HRESULT SetType(const char* value) override;
    const char* GetCurrent() override;
    HRESULT SetCurrent(const char* value) override;
    const char* GetBattery() override;
    HRESULT SetBattery(const char* value) override;
    const char* GetIntensity() override;
    HRESULT SetIntensity(const char* value) override;
    const char* GetBitrateUp() override;
    HRESULT SetBitrateUp(const char* value) override;
    const char* GetBitrateDown() override;
    HRESULT SetBitrateDown(const char* value) override;

private:
    TextValue m_vendor;
    TextValue m_serial;
    TextValue m_message;
    TextValue m_rtmpStatus;
    TextValue m_type;
    TextValue m_current;
    TextValue m_battery;
    TextValue m_intensity;
    TextValue m_bitrateUp;
    TextValue m_bitrateDown;
};

} // namespace Trellick::SDK
