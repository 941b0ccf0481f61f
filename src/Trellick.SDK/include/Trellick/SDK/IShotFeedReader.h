#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IShotEntryVisitor.h"
#include "Trellick/SDK/SortItem.h"
#include "Trellick/SDK/SortOrder.h"
#include "appfw/IErrorInfo.h"
#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IShotFeedReader = {0x4016E6AF, 0x18A4, 0x4983, {0xBD, 0xEA, 0xB6, 0x48, 0xF7, 0x75, 0xE2, 0x0D}};

// Optional interface of the web service, found through QueryInterface: the
// shot feed read entry by entry, without a list of its entries. A page of the
// feed may hold thousands of entries (tens of MB as a list); a reader that
// wants a few values of each, or the first entry alone, holds none of them.
struct IShotFeedReader : public IUnknown
{
    // Sends the requests of IWebService::GetShotList with the same arguments
    // and reads their pages as it does; each entry that GetShotList would list
    // is handed to pVisitor instead, in the same order, and the results
    // (pHasNext, pTotalResults, the HRESULT, the error object) are those of
    // GetShotList over the pages read. When the visitor answers S_FALSE, or
    // its stop has come, no further entry of the page and no further page is
    // read (the page read so far counts); a stop that comes while a page is
    // under way ends the read at once with S_FALSE. E_POINTER without a
    // visitor; an answer of the visitor that is a failure ends the read with
    // that failure. Readers of the same page at once (also through
    // GetShotList) under the same account and settings share one request to
    // the service.
    virtual HRESULT ReadShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                                 const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                                 SortOrder order, IShotEntryVisitor* pVisitor, bool* pHasNext, int* pTotalResults,
                                 appfw::IErrorInfo** ppError) = 0;
};

} // namespace Trellick::SDK
