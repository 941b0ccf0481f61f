/*
 * Wraps a single equipment child: get, create and delete all go to one ChildElement holder, whose
 * answers are returned unchanged. EquipmentElement is the concrete class made for the interface.
 */
#include "Device/DeviceContentElement.h"

#include "Device/EquipmentElement.h"

namespace Trellick::SDK {

DeviceContentElement::DeviceContentElement(IDataElement* pParent)
    : DataElementImpl("DeviceContentElement", DataElementType::DeviceContent, pParent)
{
}

IEquipmentElement* DeviceContentElement::GetEquipment()
{
    return m_equipment.Get();
}

HRESULT DeviceContentElement::CreateEquipment(IEquipmentElement** ppOut)
{
    return m_equipment.Create<EquipmentElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT DeviceContentElement::DeleteEquipment()
{
    return m_equipment.Delete();
}

} // namespace Trellick::SDK
