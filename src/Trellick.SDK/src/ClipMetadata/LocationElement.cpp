/*
 * Keeps a position, its source and a place name as five separate texts; each setter passes its
 * argument to one TextValue and returns what that call reports.
 */
#include "ClipMetadata/LocationElement.h"

namespace Trellick::SDK {

LocationElement::LocationElement(IDataElement* pParent)
    : DataElementImpl("LocationElement", DataElementType::Location, pParent)
{
}

const char* LocationElement::GetAltitude()
{
    return m_altitude.Get();
}

// The altitude is stored without parsing and without a unit of its own, so writer and reader have
// to agree on the notation.
HRESULT LocationElement::SetAltitude(const char* value)
{
    return m_altitude.Set(value);
}

const char* LocationElement::GetLongitude()
{
    return m_longitude.Get();
}

// Longitude and latitude are set by separate calls, so between the two calls the element pairs a
// new longitude with the old latitude.
HRESULT LocationElement::SetLongitude(const char* value)
{
    return m_longitude.Set(value);
}

const char* LocationElement::GetLatitude()
{
    return m_latitude.Get();
}

HRESULT LocationElement::SetLatitude(const char* value)
{
    return m_latitude.Set(value);
}

const char* LocationElement::GetSource()
{
    return m_source.Get();
}

HRESULT LocationElement::SetSource(const char* value)
{
    return m_source.Set(value);
}

const char* LocationElement::GetPlaceName()
{
    return m_placeName.Get();
}

HRESULT LocationElement::SetPlaceName(const char* value)
{
    return m_placeName.Set(value);
}

} // namespace Trellick::SDK
