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
    // page. Called on the reader's thread; the page's text is held until the
    // read of its entries ends.
    virtual HRESULT OnShotEntry(IShotEntryElement* pEntry) = 0;
    // Whether the reader's stop has come: S_OK ends the read as S_FALSE of
    // OnShotEntry would, S_FALSE reads on. Asked before each page is begun,
    // before each entry and, while the reader waits for its page, every few
    // milliseconds: a stop ends the page's request under way, or the wait for
    // the same page that another reader is fetching, at once.
    virtual HRESULT IsStopRequested() = 0;
};

} // namespace Trellick::SDK
