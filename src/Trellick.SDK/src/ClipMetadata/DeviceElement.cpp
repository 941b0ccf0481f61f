/*
 * Keeps a device's manufacturer, serial number and model name as text, each with a getter and
 * setter over its own TextValue.
 */
#include "ClipMetadata/DeviceElement.h"

namespace Trellick::SDK {

DeviceElement::DeviceElement(IDataElement* pParent)
    : DataElementImpl("DeviceElement", DataElementType::Device, pParent)
{
}

const char* DeviceElement::GetManufacturer()
{
    return m_manufacturer.Get();
}

// Returns the result of TextValue::Set, as the other two setters do, so a failure there reaches
// the caller.
HRESULT DeviceElement::SetManufacturer(const char* value)
{
    return m_manufacturer.Set(value);
}

const char* DeviceElement::GetSerialNo()
{
    return m_serialNo.Get();
}

HRESULT DeviceElement::SetSerialNo(const char* value)
{
    return m_serialNo.Set(value);
}

const char* DeviceElement::GetModelName()
{
    return m_modelName.Get();
}

HRESULT DeviceElement::SetModelName(const char* value)
{
    return m_modelName.Set(value);
}

} // namespace Trellick::SDK
