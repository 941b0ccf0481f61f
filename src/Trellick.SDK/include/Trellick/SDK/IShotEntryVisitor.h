#pragma once

#include "Trellick/SDK/IShotEntryElement.h"
#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IShotEntryVisitor = {0x1B8DA534, 0x6709, 0x4C34, {0xA6, 0x01, 0xB9, 0xC8, 0x25, 0x49, 0x2A, 0x06}};

// Implemented by a reader of the shot feed entry by entry (IShotFeedReader):
// it is handed each shot in turn instead of a list of all of them.
struct IShotEntryVisitor : public IUnknown
{
    // One shot of the feed, alive for the call only (a caller that keeps it
    // takes a reference). S_OK reads on; S_FALSE reads no further entry nor
    // page. It is called on the reader's thread while the read of the page
    // holds the process's shot-feed page pass: it must not read the shot feed
    // itself, and should do no more than take the values it wants.
    virtual HRESULT OnShotEntry(IShotEntryElement* pEntry) = 0;
};

} // namespace Trellick::SDK
