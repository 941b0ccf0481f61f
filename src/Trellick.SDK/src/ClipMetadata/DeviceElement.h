/*
 * Declares the element that MetadataElement::CreateDevice makes for its device slot, with the
 * metadata element as parent.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IDeviceElement.h"

namespace Trellick::SDK {

// The camera that recorded a clip.
class DeviceElement : public DataElementImpl<IDeviceElement, IID_IDeviceElement>
{
public:
    explicit DeviceElement(IDataElement* pParent);

    const char* GetManufacturer() override;
    HRESULT SetManufacturer(const char* value) override;
    const char* GetSerialNo() override;
    HRESULT SetSerialNo(const char* value) override;
    const char* GetModelName() override;
    HRESULT SetModelName(const char* value) override;

private:
    TextValue m_manufacturer;
    // Text rather than a number, so leading zeros and letters, as in 00123A, are not lost to a
    // conversion.
    TextValue m_serialNo;
    TextValue m_modelName;
};

} // namespace Trellick::SDK
