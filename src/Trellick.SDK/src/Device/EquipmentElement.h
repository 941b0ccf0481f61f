/*
 * Declares the equipment node with text properties and one status slot. The status type is
 * IEquipStatusElement, which differs from the one in EquipmentDetailElement although the method
 * names are the same. Check which of the two descriptions you hold before using its status.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEquipmentElement.h"

namespace Trellick::SDK {

// A camcorder's equipment description in the device list.
class EquipmentElement : public DataElementImpl<IEquipmentElement, IID_IEquipmentElement>
{
public:
    explicit EquipmentElement(IDataElement* pParent);

    const char* GetVersion() override;
    HRESULT SetVersion(const char* value) override;
    const char* GetName() override;
    HRESULT SetName(const char* value) override;
    const char* GetType() override;
    HRESULT SetType(const char* value) override;
    const char* GetNetworkID() override;
    HRESULT SetNetworkID(const char* value) override;
    const char* GetSerial() override;
    HRESULT SetSerial(const char* value) override;
    const char* GetFirmware() override;
    HRESULT SetFirmware(const char* value) override;
    const char* GetFirmwareVersion() override;
    HRESULT SetFirmwareVersion(const char* value) override;
    IEquipStatusElement* GetStatus() override;
    HRESULT CreateStatus(IEquipStatusElement** ppOut) override;
    HRESULT DeleteStatus() override;

private:
    TextValue m_version;
    TextValue m_name;
    TextValue m_type;
    TextValue m_networkID;
    TextValue m_serial;
    // Kept apart from m_firmwareVersion, and a caller that changes the firmware has to set both
    // texts.
    TextValue m_firmware;
    TextValue m_firmwareVersion;
    ChildElement<IEquipStatusElement> m_status;
};

} // namespace Trellick::SDK
