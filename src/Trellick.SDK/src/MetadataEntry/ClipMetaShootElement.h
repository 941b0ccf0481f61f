/*
 * Declares an element that joins one text with one child element. The child appears here by
 * interface only, so the concrete location class is needed just where it is created.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipMetaShootElement.h"

namespace Trellick::SDK {

// Who shot the clip of a metadata entry, and where.
class ClipMetaShootElement : public DataElementImpl<IClipMetaShootElement, IID_IClipMetaShootElement>
{
public:
    explicit ClipMetaShootElement(IDataElement* pParent);

    const char* GetShooter() override;
    HRESULT SetShooter(const char* value) override;
    IClipMetaShootLocationElement* GetLocation() override;
    HRESULT CreateLocation(IClipMetaShootLocationElement** ppOut) override;
    HRESULT DeleteLocation() override;

private:
    TextValue m_shooter;
    // A single slot, so a shoot has one location at most.
    ChildElement<IClipMetaShootLocationElement> m_location;
};

} // namespace Trellick::SDK
