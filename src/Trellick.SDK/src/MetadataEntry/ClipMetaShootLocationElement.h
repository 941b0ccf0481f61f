/*
 * Declares an element with four independent texts for a shooting place. It has no children of its
 * own and takes its parent at construction.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipMetaShootLocationElement.h"

namespace Trellick::SDK {

// The shooting place of a metadata entry, its coordinates kept as texts.
class ClipMetaShootLocationElement
    : public DataElementImpl<IClipMetaShootLocationElement, IID_IClipMetaShootLocationElement>
{
public:
    explicit ClipMetaShootLocationElement(IDataElement* pParent);

    const char* GetPlaceName() override;
    HRESULT SetPlaceName(const char* value) override;
    const char* GetAltitude() override;
    HRESULT SetAltitude(const char* value) override;
    const char* GetLongitude() override;
    HRESULT SetLongitude(const char* value) override;
    const char* GetLatitude() override;
    HRESULT SetLatitude(const char* value) override;

private:
    TextValue m_placeName;
    // No unit or notation is fixed here for the three coordinates; whoever writes and whoever
    // reads them must agree on the format.
    TextValue m_altitude;
    TextValue m_longitude;
    TextValue m_latitude;
};

} // namespace Trellick::SDK
