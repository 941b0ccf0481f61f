/*
 * Declares an element that has no values of its own and serves as the level between a device entry
 * and its equipment, which is reached through the IEquipmentElement interface.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IDeviceContentElement.h"

namespace Trellick::SDK {

// The content of a device entry: the equipment.
class DeviceContentElement : public DataElementImpl<IDeviceContentElement, IID_IDeviceContentElement>
{
public:
    explicit DeviceContentElement(IDataElement* pParent);

    IEquipmentElement* GetEquipment() override;
    HRESULT CreateEquipment(IEquipmentElement** ppOut) override;
    HRESULT DeleteEquipment() override;

private:
    ChildElement<IEquipmentElement> m_equipment;
};

} // namespace Trellick::SDK
