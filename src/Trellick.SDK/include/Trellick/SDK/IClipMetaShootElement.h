/*
 * Declares the shooter as a plain text and the location as a child element.
 */
#pragma once

#include "Trellick/SDK/IClipMetaShootLocationElement.h"
#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipMetaShootElement = {0xCBC90517, 0x1FF4, 0x4C18, {0x8C, 0x69, 0xE8, 0x84, 0xDE, 0x48, 0x60, 0x3E}};

// Who shot the clip of a metadata entry, and where.
struct IClipMetaShootElement : public IDataElement
{
    virtual const char* GetShooter() = 0;
    virtual HRESULT SetShooter(const char* value) = 0;
    virtual IClipMetaShootLocationElement* GetLocation() = 0;
    // The location has no setter: it is created here, then filled in through the element returned
    // in ppOut.
    virtual HRESULT CreateLocation(IClipMetaShootLocationElement** ppOut) = 0;
    virtual HRESULT DeleteLocation() = 0;
};

} // namespace Trellick::SDK
