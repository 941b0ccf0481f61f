/*
 * Keeps the shooter as a text and the location as a child element. The text is set directly, while
 * the location must first be created and is then filled through the interface handed out.
 */
#include "MetadataEntry/ClipMetaShootElement.h"

#include "MetadataEntry/ClipMetaShootLocationElement.h"

namespace Trellick::SDK {

ClipMetaShootElement::ClipMetaShootElement(IDataElement* pParent)
    : DataElementImpl("ClipMetaShootElement", DataElementType::ClipMetaShoot, pParent)
{
}

const char* ClipMetaShootElement::GetShooter()
{
    return m_shooter.Get();
}

HRESULT ClipMetaShootElement::SetShooter(const char* value)
{
    return m_shooter.Set(value);
}

IClipMetaShootLocationElement* ClipMetaShootElement::GetLocation()
{
    return m_location.Get();
}

HRESULT ClipMetaShootElement::CreateLocation(IClipMetaShootLocationElement** ppOut)
{
    return m_location.Create<ClipMetaShootLocationElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT ClipMetaShootElement::DeleteLocation()
{
    // Only the location goes; the shooter is kept in a separate member.
    return m_location.Delete();
}

} // namespace Trellick::SDK
