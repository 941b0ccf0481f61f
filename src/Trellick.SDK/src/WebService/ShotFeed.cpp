/*
 * Reads the service's shot feed, either for its counts alone or page by page for its shots.
 * GetShotList and ReadShotList share one page loop, ReadShotPages, and differ in the callback that
 * takes each parsed entry: one appends it to a list, the other hands it to a visitor that may end
 * the read. The loop gets its pages from the shared page store, follows the feed's next links and
 * reports whether more pages remain. Success has two forms: S_OK when as many pages were read as
 * asked for, S_FALSE when there were fewer.
 */
#include <climits>
#include <cstdio>
#include <functional>
#include <new>

#include "Entry/ShotEntryElement.h"
#include "Entry/ShotEntryElementList.h"
#include "Entry/ShotNumberElement.h"
#include "Feed/FeedEntryParts.h"
#include "Feed/FeedPage.h"
#include "Feed/NextPageLinks.h"
#include "ResponseEntity/ShotEntry.h"
#include "WebService/RequestConventions.h"
#include "WebService/ShotFeed.h"

// The shot feed: its counts and its shots page by page.

namespace Trellick::SDK {

using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::NetworkException;
using RequestConventions::AddQueryParams;
using RequestConventions::RunOperation;
using RequestConventions::SendAndCheck;

namespace {

// The service's name of a sort key; null for none, and for an unknown key.
const char* SortItemText(SortItem item)
{
    // None and unknown keys both end in the default branch, so null alone does not tell them
    // apart; IsKnown does. A new sort key needs its case here, or IsKnown refuses it.
    switch (item)
    {
    case SortItem::Uploaded:
        return "uploaded";
    case SortItem::StartTimecode:
        return "starttimecode";
    case SortItem::Duration:
        return "duration";
    case SortItem::UserClipName:
        return "userclipname";
    default:
        return nullptr;
    }
}

bool IsKnown(SortItem item)
{
    return item == SortItem::None || SortItemText(item) != nullptr;
}

// The date part of a date-time as the feed's filters take it: YYYYMMDD.
std::string DateParam(const DateTimeOffset& date)
{
    // Month and day are padded to two digits, so 7 March 2024 gives "20240307". Only year, month
    // and day are read, so the time of day has no effect on the filter.
    char text[48];
    std::snprintf(text, sizeof(text), "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

void AddTextParam(IHttpRequest* pRequest, const char* name, const char* value)
{
    // Null and empty both mean that the caller sets no such filter, so the parameter is left out
    // instead of being sent without a value.
    if (value != nullptr && *value != '\0')
        pRequest->AddQueryParam(name, value);
}

// pShot filled from the entry; failures of the single calls are not
// examined, so an entry whose content does not read keeps an empty content.
void FillShot(IShotEntryElement* pShot, const ResponseEntity::ShotEntry& entry)
{
    pShot->SetTitle(entry.title.c_str());
    pShot->SetID(entry.id.c_str());
    pShot->SetUpdated(entry.updated);
    pShot->SetPublished(entry.published);

    ComPtr<IEntryLinkElement> pLink;
    pShot->CreateLink(&pLink);
    FeedEntryParts::Fill(pLink, entry.link);
    ComPtr<IEntryLinkElement> pIcon;
    pShot->CreateIcon(&pIcon);
    FeedEntryParts::Fill(pIcon, entry.icon);
    ComPtr<IUserElement> pAuthor;
    pShot->CreateAuthor(&pAuthor);
    FeedEntryParts::Fill(pAuthor, entry.author);
    ComPtr<IEntryCategoryElement> pCategory;
    pShot->CreateCategory(&pCategory);
    FeedEntryParts::Fill(pCategory, entry.category);
    ComPtr<IClipContentElement> pContent;
    pShot->CreateContent(&pContent);
    // The content element is used directly here, so it has to be checked: CreateContent's result
    // is ignored and the pointer may have stayed null.
    if (pContent)
        pContent->SetContentXml(entry.content.xml.c_str());
}

// A new child of pList filled from the entry.
void AppendShot(IDataElementList* pList, const ResponseEntity::ShotEntry& entry)
{
    ComPtr<IShotEntryElement> pShot;
    pList->InsertElement(-1, IID_IShotEntryElement, reinterpret_cast<void**>(&pShot));
    // Where the list yields no element, this entry is left out and the read goes on with the next
    // one.
    if (pShot)
        FillShot(pShot, entry);
}

} // namespace

HRESULT ShotFeed::GetShotNumber(IKeyValueCollection* pQuery, IShotNumberElement** ppNumber,
                                  appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppNumber == nullptr)
        return E_POINTER;
    return RunOperation("GetShotNumber", ppError, [&]() -> HRESULT {
        // This is the same resource the shot list reads; the counts come from the header of the
        // page it answers with, and its entries are not looked at.
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, "/rest/shots/atom");
        AddQueryParams(pRequest, pQuery);
        ComPtr<IShotNumberElement> pNumber(new ShotNumberElement(nullptr));
        FeedPage page;
        page.Read(SendAndCheck(pClient, pRequest, 0, m_connection.OperationStop()));
        // The reference points into page, so it may be used only after Read and while page is in
        // scope.
        const ResponseEntity::Feed& feed = page.Feed();
        pNumber->SetTotal(feed.totalResults);
        pNumber->SetStartIndex(feed.startIndex);
        pNumber->SetItemsPerPage(feed.itemsPerPage);
        *ppNumber = pNumber.Detach();
        return S_OK;
    });
}

HRESULT ShotFeed::GetShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                                const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                                SortOrder order, bool* pHasNext, int* pTotalResults, IDataElementList** ppList,
                                appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppList == nullptr)
        return E_POINTER;
    ComPtr<IDataElementList> pList;
    try
    {
        // The allocation lies outside RunOperation, so running out of memory is turned into a
        // result code right here.
        pList = new ShotEntryElementList(nullptr);
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    const HRESULT hr = ReadShotPages(
        pClient, firstPage, maxPages, globalShotId, pFrom, pTo, user, media, item, order,
        [&pList](const ResponseEntity::ShotEntry& entry) {
            AppendShot(pList, entry);
            // The list takes every shot, so this read ends only by the page limits, the end of the
            // feed, a failure or a cancel. The empty stop passed below means that the caller has
            // none of its own.
            return true;
        },
        nullptr, pHasNext, pTotalResults, ppError);
    // On failure the shots collected so far go away with pList and *ppList stays untouched.
    // S_FALSE is a success, so a list from fewer pages than asked for is still handed out.
    if (FAILED(hr))
        return hr;
    *ppList = pList.Detach();
    return hr;
}

HRESULT ShotFeed::ReadShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                                 const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                                 SortOrder order, IShotEntryVisitor* pVisitor, bool* pHasNext, int* pTotalResults,
                                 appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (pVisitor == nullptr)
        return E_POINTER;
    // Keeps the visitor's last answer outside the page loop, which learns only whether to go on.
    // It starts as S_OK so that a feed without shots counts as no objection.
    HRESULT answer = S_OK;
    const HRESULT hr = ReadShotPages(
        pClient, firstPage, maxPages, globalShotId, pFrom, pTo, user, media, item, order,
        [pVisitor, &answer](const ResponseEntity::ShotEntry& entry) {
            // The shot is filled as GetShotList fills the ones of its list,
            // without a parent: a visitor may keep it.
            ComPtr<IShotEntryElement> pShot(new ShotEntryElement(nullptr));
            FillShot(pShot, entry);
            answer = pVisitor->OnShotEntry(pShot);
            // Only S_OK continues. S_FALSE ends the read as a success, and a failure code ends it
            // and is returned below.
            return answer == S_OK;
        },
        [pVisitor] { return pVisitor->IsStopRequested() == S_OK; }, pHasNext, pTotalResults, ppError);
    // A failure of the read itself comes first, then one from the visitor. If the visitor answers
    // E_FAIL at the third shot, the loop ends normally and E_FAIL is returned; if it answers
    // S_FALSE, the loop's own S_OK or S_FALSE is returned.
    return FAILED(hr) || SUCCEEDED(answer) ? hr : answer;
}

HRESULT ShotFeed::ReadShotPages(IHttpClient* pClient, int firstPage, int maxPages, const char* globalShotId,
                                  const DateTimeOffset* pFrom, const DateTimeOffset* pTo, const char* user,
                                  const char* media, SortItem item, SortOrder order,
                                  const std::function<bool(const ResponseEntity::ShotEntry&)>& take,
                                  const RequestStop::Stopped& stopped, bool* pHasNext, int* pTotalResults,
                                  appfw::IErrorInfo** ppError)
{
    // Visitor reads run under the name "GetShotList" as well, so the name does not tell which of
    // the two methods was called.
    return RunOperation("GetShotList", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop(stopped);
        // One copy serves the whole read, so each page is asked for with the same settings even if
        // others are set meanwhile.
        const NetworkSettings settings = m_connection.GetNetworkSettings();
        if (firstPage < 1)
            firstPage = 1;
        // Zero or a negative number asks for all pages. Such a read normally ends with S_FALSE,
        // because the feed runs out long before INT_MAX pages.
        if (maxPages < 1)
            maxPages = INT_MAX;

        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, "/rest/shots/atom");
        AddTextParam(pRequest, "global_shot_id", globalShotId);
        if (pFrom != nullptr)
            pRequest->AddQueryParam("fromdate", DateParam(*pFrom).c_str());
        if (pTo != nullptr)
            pRequest->AddQueryParam("todate", DateParam(*pTo).c_str());
        AddTextParam(pRequest, "user", user);
        AddTextParam(pRequest, "media", media);
        // An unknown key is refused before any page is fetched, and the output values stay
        // untouched. SortItem::None passes, and its null text leaves the parameter out.
        if (!IsKnown(item))
            return E_INVALIDARG;
        AddTextParam(pRequest, "item", SortItemText(item));
        // Any other order value sends no "order" parameter, which leaves the order to the service.
        if (order == SortOrder::Ascending)
            pRequest->AddQueryParam("order", "asc");
        else if (order == SortOrder::Descending)
            pRequest->AddQueryParam("order", "desc");
        pRequest->AddQueryParam("preview", "true");

        bool hasNext = false;
        int totalResults = 0;
        int pagesRead = 0;
        bool ended = false;
        // Lives across the whole loop because it has to recognise a link back to a page read in an
        // earlier round.
        NextPageLinks links;
        // The sum is formed in long long so that the page number cannot overflow: from page
        // 2147483647 one round runs, and the next sum of 2147483648 ends the loop.
        for (int i = 0; firstPage + static_cast<long long>(i) <= INT_MAX; ++i)
        {
            // A stop between two pages ends the read without an error; what earlier pages reported
            // is still returned.
            if (stop.CallerStopped())
                break;
            // The same request, with its filters, serves every round; only the page number
            // changes. The stop goes along so that it also takes effect while the page is awaited.
            const SharedFeedPages::Answer answer = m_shotPages.Get(pClient, pRequest, firstPage + i, settings, stop);
            if (!answer.page)
                break;
            // The reference is valid only as long as answer holds the page, that is, for this
            // round.
            const FeedPage& page = *answer.page;
            ++pagesRead;
            totalResults = page.Feed().totalResults;
            page.ReadEntries(m_log, "/rest/shots/atom", [&](const tinyxml2::XMLElement* pElement) {
                ResponseEntity::ShotEntry entry;
                // The stop is asked first, so no shot is handed over once it has come. An entry
                // that does not parse is skipped without ending the read, since take is then not
                // called.
                ended = stop.CallerStopped() || (entry.Parse(pElement) && !take(entry));
                return !ended;
            });
            // Evaluated even when the read was ended within the page. If a visitor stops on page 2
            // of 5, hasNext still tells that page 3 follows.
            hasNext = links.LeadsOn(page.Feed().header);
            if (links.Looped())
                LOG_WARN(m_log, "Shot feed links back to a page already read; no further page is read. : Page=%d",
                         firstPage + i);
            // Since i counts from 0, i + 1 is the number of pages read: with maxPages 3 the loop
            // ends at i = 2 without fetching a fourth.
            if (ended || !hasNext || i + 1 == maxPages)
                break;
        }

        if (pHasNext != nullptr)
            *pHasNext = hasNext;
        if (pTotalResults != nullptr)
            *pTotalResults = totalResults;
        // With maxPages 5 and a feed of 3 pages this gives S_FALSE; with maxPages 3 it gives S_OK,
        // whether or not more pages follow. A page that was ended halfway counts as read.
        return pagesRead < maxPages ? S_FALSE : S_OK;
    });
}

} // namespace Trellick::SDK
