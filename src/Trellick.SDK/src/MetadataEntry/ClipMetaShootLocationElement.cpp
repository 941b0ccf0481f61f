/*
 * Keeps a place name and three coordinates as four separate texts. Each accessor pair works on its
 * own TextValue, and nothing here ties the coordinates together, so one can be set without the
 * others.
 */
#include "MetadataEntry/ClipMetaShootLocationElement.h"

namespace Trellick::SDK {

ClipMetaShootLocationElement::ClipMetaShootLocationElement(IDataElement* pParent)
    : DataElementImpl("ClipMetaShootLocationElement", DataElementType::ClipMetaShootLocation, pParent)
{
}

const char* ClipMetaShootLocationElement::GetPlaceName()
{
    return m_placeName.Get();
}

HRESULT ClipMetaShootLocationElement::SetPlaceName(const char* value)
{
    return m_placeName.Set(value);
}

const char* ClipMetaShootLocationElement::GetAltitude()
{
    return m_altitude.Get();
}

HRESULT ClipMetaShootLocationElement::SetAltitude(const char* value)
{
    // Coordinates are stored as given: this class does no parsing, unit conversion or range check
    // on them.
    return m_altitude.Set(value);
}

const char* ClipMetaShootLocationElement::GetLongitude()
{
    return m_longitude.Get();
}

HRESULT ClipMetaShootLocationElement::SetLongitude(const char* value)
{
    return m_longitude.Set(value);
}

const char* ClipMetaShootLocationElement::GetLatitude()
{
    return m_latitude.Get();
}

HRESULT ClipMetaShootLocationElement::SetLatitude(const char* value)
{
    return m_latitude.Set(value);
}

} // namespace Trellick::SDK
