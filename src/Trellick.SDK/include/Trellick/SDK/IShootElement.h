/*
 * Keeps the shooter and the period of the shoot as texts and the place as an optional child
 * element.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/ILocationElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IShootElement = {0x1B13CD1A, 0x04C0, 0x44AB, {0xB1, 0x92, 0x08, 0xBC, 0x94, 0xE5, 0x65, 0x97}};

// Who shot a clip, when and where.
struct IShootElement : public IDataElement
{
    virtual const char* GetShooter() = 0;
    virtual HRESULT SetShooter(const char* value) = 0;
    // Start and end are text, not DateTimeOffset as in the feed entries, so putting them in order
    // needs parsing.
    virtual const char* GetStartDate() = 0;
    virtual HRESULT SetStartDate(const char* value) = 0;
    virtual const char* GetEndDate() = 0;
    virtual HRESULT SetEndDate(const char* value) = 0;
    virtual ILocationElement* GetLocation() = 0;
    virtual HRESULT CreateLocation(ILocationElement** ppOut) = 0;
    virtual HRESULT DeleteLocation() = 0;
};

} // namespace Trellick::SDK
