#pragma once

#include "WebService/ServiceConnection.h"
#include <functional>

#include "Feed/SharedFeedPages.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "Trellick/SDK/IWebService.h"

namespace ResponseEntity {
struct ShotEntry;
} // namespace ResponseEntity

namespace Trellick::SDK {

// The shot feed: its counts, and its shots page by page as a list or handed
// one by one to a visitor. Readers that ask for the same page at once under
// the same account share one fetch; a visitor's stop ends its read at once,
// also while its page is under way.
// Owned by the web service, which forwards these operations of its interface.
class ShotFeed
{
public:
    explicit ShotFeed(ServiceConnection& connection) : m_connection(connection), m_log(connection.Log()) {}

    HRESULT GetShotNumber(IKeyValueCollection* pQuery, IShotNumberElement** ppNumber,
                          appfw::IErrorInfo** ppError);
    HRESULT GetShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                        const DateTimeOffset* pTo, const char* user, const char* media, SortItem item, SortOrder order,
                        bool* pHasNext, int* pTotalResults, IDataElementList** ppList,
                        appfw::IErrorInfo** ppError);
    // As GetShotList, each shot handed to the visitor instead of kept in a list.
    HRESULT ReadShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                         const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                         SortOrder order, IShotEntryVisitor* pVisitor, bool* pHasNext, int* pTotalResults,
                         appfw::IErrorInfo** ppError);

private:
    // The shot feed read as GetShotList reads it, each shot handed to take until take
    // answers false or stopped (may be empty) true. A stop also ends the page
    // request under way, and the wait for a page shared with other readers.
    HRESULT ReadShotPages(appfw::net::IHttpClient* pClient, int firstPage, int maxPages, const char* globalShotId,
                          const DateTimeOffset* pFrom, const DateTimeOffset* pTo, const char* user, const char* media,
                          SortItem item, SortOrder order,
                          const std::function<bool(const ResponseEntity::ShotEntry&)>& take,
                          const RequestStop::Stopped& stopped, bool* pHasNext, int* pTotalResults,
                          appfw::IErrorInfo** ppError);

    ServiceConnection& m_connection;
    appfw::logging::LoggerHelper& m_log;
    // Readers that ask for the same shot-feed page at once share one fetch.
    SharedFeedPages m_shotPages;
};

} // namespace Trellick::SDK
