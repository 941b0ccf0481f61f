/*
 * Declares the element class behind ILocationElement, with coordinates kept as text instead of
 * floating-point numbers, so no digits are rounded away here.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/ILocationElement.h"

namespace Trellick::SDK {

// The place where a clip was shot.
class LocationElement : public DataElementImpl<ILocationElement, IID_ILocationElement>
{
public:
    explicit LocationElement(IDataElement* pParent);

    const char* GetAltitude() override;
    HRESULT SetAltitude(const char* value) override;
    const char* GetLongitude() override;
    HRESULT SetLongitude(const char* value) override;
    const char* GetLatitude() override;
    HRESULT SetLatitude(const char* value) override;
    const char* GetSource() override;
    HRESULT SetSource(const char* value) override;
    const char* GetPlaceName() override;
    HRESULT SetPlaceName(const char* value) override;

private:
    TextValue m_altitude;
    // Longitude comes before latitude in this class, and both have the same type, so the compiler
    // will not notice if the two are swapped.
    TextValue m_longitude;
    TextValue m_latitude;
    TextValue m_source;
    TextValue m_placeName;
};

} // namespace Trellick::SDK
