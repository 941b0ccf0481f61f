/*
 * Keeps three texts and one optional child element behind IShootElement. The setters pass on the
 * answer of TextValue, and the location calls pass on that of the ChildElement holder.
 */
#include "ClipMetadata/ShootElement.h"

#include "ClipMetadata/LocationElement.h"

namespace Trellick::SDK {

ShootElement::ShootElement(IDataElement* pParent)
    : DataElementImpl("ShootElement", DataElementType::Shoot, pParent)
{
}

const char* ShootElement::GetShooter()
{
    return m_shooter.Get();
}

HRESULT ShootElement::SetShooter(const char* value)
{
    return m_shooter.Set(value);
}

const char* ShootElement::GetStartDate()
{
    return m_startDate.Get();
}

HRESULT ShootElement::SetStartDate(const char* value)
{
    return m_startDate.Set(value);
}

const char* ShootElement::GetEndDate()
{
    return m_endDate.Get();
}

HRESULT ShootElement::SetEndDate(const char* value)
{
    return m_endDate.Set(value);
}

ILocationElement* ShootElement::GetLocation()
{
    return m_location.Get();
}

HRESULT ShootElement::CreateLocation(ILocationElement** ppOut)
{
    // The concrete LocationElement is named only here; callers and the header know just its
    // interface, so the header needs no include for it.
    return m_location.Create<LocationElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT ShootElement::DeleteLocation()
{
    return m_location.Delete();
}

} // namespace Trellick::SDK
