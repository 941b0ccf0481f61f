/*
 * Declares the top node of the detailed description, with text properties for identity and one
 * slot for the status. Its accessors resemble those of EquipmentElement, but the two classes share
 * no code beyond their base template, so a property added to one does not appear in the other.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEquipmentDetailElement.h"

namespace Trellick::SDK {

// The detailed description of one camcorder.
class EquipmentDetailElement : public DataElementImpl<IEquipmentDetailElement, IID_IEquipmentDetailElement>
{
public:
    explicit EquipmentDetailElement(IDataElement* pParent);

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
    const char* GetFirmwareVersion() override;
    HRESULT SetFirmwareVersion(const char* value) override;
    IEquipStatusOnlineElement* GetStatus() override;
    HRESULT CreateStatus(IEquipStatusOnlineElement** ppOut) override;
    HRESULT DeleteStatus() override;

private:
    TextValue m_version;
    TextValue m_name;
    TextValue m_type;
    TextValue m_networkID;
    TextValue m_serial;
    TextValue m_firmwareVersion;
    // Holds the online form of the status, which carries an update time and four children of its
    // own.
    ChildElement<IEquipStatusOnlineElement> m_status;
};

} // namespace Trellick::SDK
