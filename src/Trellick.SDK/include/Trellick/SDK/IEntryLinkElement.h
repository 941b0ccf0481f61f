/*
 * Declares a node for one link of an entry, with its relation, media type and two possible targets
 * as texts; href and src are separate values, and setting one is a separate call.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEntryLinkElement = {0xD0DC95A0, 0xC5A0, 0x4147, {0x86, 0x87, 0x9A, 0x60, 0x58, 0x9F, 0x9F, 0x59}};

// A link of an Atom entry.
struct IEntryLinkElement : public IDataElement
{
    virtual const char* GetRel() = 0;
    virtual HRESULT SetRel(const char* value) = 0;
    virtual const char* GetHref() = 0;
    virtual HRESULT SetHref(const char* value) = 0;
    virtual const char* GetSrc() = 0;
    virtual HRESULT SetSrc(const char* value) = 0;
    virtual const char* GetType() = 0;
    virtual HRESULT SetType(const char* value) = 0;
};

} // namespace Trellick::SDK
