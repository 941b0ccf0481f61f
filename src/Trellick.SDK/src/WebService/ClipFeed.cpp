/*
 * Fetches Atom feeds page after page and turns their entries into the SDK's element objects. Each
 * public operation checks its arguments, then builds an empty container, one request and an entry
 * limit, and gives ReadFeed a callback for the entries of a page. The callback parses an entry
 * into a plain record and copies it into the container. The count of entries still wanted is
 * shared by reference: the callback lowers it and ReadFeed's loop tests it before each page.
 */
#include <new>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Entry/ClipEntryElementList.h"
#include "Entry/ClipFilesElement.h"
#include "Feed/FeedEntryParts.h"
#include "Feed/FeedPage.h"
#include "Feed/NextPageLinks.h"
#include "ResponseEntity/ClipEntry.h"
#include "ResponseEntity/FileEntry.h"
#include "WebService/ClipFeed.h"
#include "WebService/RequestConventions.h"

// The clip feed of a shot and the file feed of a clip, page by page.

namespace Trellick::SDK {

using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::NetworkException;
using RequestConventions::AddQueryParams;
using RequestConventions::RunOperation;

namespace {

// How many entries an operation may still store: the query's "maximum" when
// it is a whole decimal number, else no limit.
long long EntryLimit(IKeyValueCollection* pQuery)
{
    // A missing, empty or malformed "maximum" leaves this value in force: "25" gives 25, but "25x"
    // stops the conversion at the x and gives no limit. "0" is a whole number and stands, so that
    // ReadFeed asks for no page at all.
    long long limit = LLONG_MAX;
    const char* value = nullptr;
    if (pQuery == nullptr || pQuery->GetValue("maximum", &value) != S_OK || value == nullptr || *value == '\0')
        return limit;
    char* pEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would make a good number look out of range.
    errno = 0;
    const long long number = std::strtoll(value, &pEnd, 10);
    if (errno == 0 && *pEnd == '\0')
        limit = number;
    return limit;
}

// The pages of a feed from page 1 on, until a page has no next-page link (or
// one met before: the feed loops, and log hears of it), a page answers outside
// 200 to 299, the entry limit runs out or the page numbers do. readEntries
// stores a page's entries and lowers the limit. Answers S_OK when the last
// page read had no next-page link, else S_FALSE. stop ends the page request
// under way (it then throws).
template <class TReadEntries>
HRESULT ReadFeed(appfw::logging::LoggerHelper& log, const std::string& path, IHttpClient* pClient,
                 IHttpRequest* pRequest, const RequestStop& stop, long long& remaining, TReadEntries readEntries)
{
    // Stays true unless a page without a next link is reached, so a failed fetch, a spent limit or
    // no page read at all ends in S_FALSE.
    bool morePages = true;
    NextPageLinks links;
    for (int page = 0; page < INT_MAX && remaining > 0;)
    {
        // Raised before the fetch, so the first request is for page 1; the loop's test against
        // INT_MAX keeps this step from overflowing.
        ++page;
        FeedPage feed;
        if (!feed.Fetch(pClient, pRequest, page, stop))
            break;
        readEntries(feed);
        // Asked after the entries are stored and before the limit is tested again. If the limit
        // runs out on the final page, the answer is therefore still S_OK; if that page links
        // onward, the loop ends with S_FALSE.
        if (!links.LeadsOn(feed.Feed().header))
        {
            // LeadsOn is false both for a missing link and for a repeated one. Only the repeated
            // one leaves the feed incomplete, hence S_FALSE for it.
            morePages = links.Looped();
            if (morePages)
                LOG_WARN(log, "Feed links back to a page already read; no further page is read. : Path=%s, Page=%d",
                         path.c_str(), page);
            break;
        }
    }
    return morePages ? S_FALSE : S_OK;
}

void AppendClip(IDataElementList* pList, const ResponseEntity::ClipEntry& entry)
{
    ComPtr<IClipEntryElement> pClip;
    pList->InsertElement(-1, IID_IClipEntryElement, reinterpret_cast<void**>(&pClip));
    // Without an element there is nothing to fill. The clip is left out, yet the caller still
    // counts it against the limit.
    if (!pClip)
        return;
    pClip->SetTitle(entry.title.c_str());
    pClip->SetID(entry.id.c_str());
    pClip->SetUpdated(entry.updated);
    pClip->SetPublished(entry.published);
    for (const ResponseEntity::EntryLink& link : entry.links)
    {
        ComPtr<IEntryLinkElement> pLink;
        pClip->GetLinkList()->InsertElement(-1, IID_IEntryLinkElement, reinterpret_cast<void**>(&pLink));
        FeedEntryParts::Fill(pLink, link);
    }
    ComPtr<IUserElement> pAuthor;
    pClip->CreateAuthor(&pAuthor);
    FeedEntryParts::Fill(pAuthor, entry.author);
    ComPtr<IEntryCategoryElement> pCategory;
    pClip->CreateCategory(&pCategory);
    FeedEntryParts::Fill(pCategory, entry.category);
    ComPtr<IClipContentElement> pContent;
    pClip->CreateContent(&pContent);
    if (pContent)
        pContent->SetContentXml(entry.content.xml.c_str());
}

// The slot of pFiles that a file entry with this title fills; false for a
// title that names none.
bool CreateFileSlot(IClipFilesElement* pFiles, const std::string& title, IFileEntryElement** ppFile)
{
    // Pairs each title with the member function that creates its slot, so a further kind of file
    // needs one more row. The comparison is exact: "Proxy" does not match "PROXY".
    static const struct
    {
        const char* title;
        HRESULT (IClipFilesElement::*create)(IFileEntryElement**);
    } slots[] = {
        {"JPGICON", &IClipFilesElement::CreateJpgIcon}, {"ICON", &IClipFilesElement::CreateIcon},
        {"BIN", &IClipFilesElement::CreateBin},         {"PREVIEW", &IClipFilesElement::CreatePreview},
        {"PROXY", &IClipFilesElement::CreateProxy},     {"CLIP", &IClipFilesElement::CreateClip},
        {"VIDEO", &IClipFilesElement::CreateVideo},
    };
    for (const auto& slot : slots)
    {
        if (title == slot.title)
        {
            (pFiles->*slot.create)(ppFile);
            // Success is judged by the pointer, not by the HRESULT, so *ppFile must be null on
            // entry. The caller passes a fresh ComPtr for each entry.
            return *ppFile != nullptr;
        }
    }
    return false;
}

} // namespace

HRESULT ClipFeed::GetClipList(IKeyValueCollection* pQuery, int shotId, const RequestStop::Stopped& callerStopped,
                              IDataElementList** ppList, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    // The connection is checked before the arguments, so a bad shot id on a closed connection is
    // reported as AFW_E_NOT_OPEN.
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (shotId < 0)
        return E_INVALIDARG;
    if (ppList == nullptr)
        return E_POINTER;
    return RunOperation("GetClipList", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop(callerStopped);
        // Held here until the reading has ended: if a page request throws, the partial list is
        // released and *ppList is not written.
        ComPtr<IDataElementList> pList(new ClipEntryElementList(nullptr));
        const std::string path = "/rest/shots/" + std::to_string(shotId) + "/atom";
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, path.c_str());
        AddQueryParams(pRequest, pQuery);
        long long remaining = EntryLimit(pQuery);

        const HRESULT hr = ReadFeed(m_log, path, pClient, pRequest, stop, remaining, [&](const FeedPage& feed) {
            feed.ReadEntries(m_log, path, [&](const tinyxml2::XMLElement* pElement) {
                ResponseEntity::ClipEntry entry;
                // An entry that cannot be parsed is passed over and does not use up the limit.
                if (!entry.Parse(pElement))
                    return true;
                AppendClip(pList, entry);
                // ReadFeed starts a page only with a positive count, so the count meets 0 exactly.
                // With a maximum of 2, the first stored clip leaves 1 and returns true, the second
                // leaves 0 and returns false.
                return --remaining != 0;
            });
        });
        *ppList = pList.Detach();
        // The list has been handed over by now for S_FALSE as well, so the caller also gets the
        // clips of a feed that was not read to its end.
        return hr;
    });
}

HRESULT ClipFeed::GetClipFiles(IKeyValueCollection* pQuery, int clipId, const RequestStop::Stopped& callerStopped,
                               IClipFilesElement** ppFiles, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppFiles == nullptr)
        return E_POINTER;
    return RunOperation("GetClipFiles", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop(callerStopped);
        ComPtr<IClipFilesElement> pFiles(new ClipFilesElement(nullptr));
        const std::string path = "/rest/clips/" + std::to_string(clipId) + "/atom";
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, path.c_str());
        AddQueryParams(pRequest, pQuery);
        long long remaining = EntryLimit(pQuery);

        const HRESULT hr = ReadFeed(m_log, path, pClient, pRequest, stop, remaining, [&](const FeedPage& feed) {
            feed.ReadEntries(m_log, path, [&](const tinyxml2::XMLElement* pElement) {
                ResponseEntity::FileEntry entry;
                ComPtr<IFileEntryElement> pFile;
                // Parse must come first because it fills the title that picks the slot. Neither an
                // unreadable entry nor an unknown title counts: with a maximum of 2, the titles
                // PROXY, OTHER and CLIP fill two slots.
                if (!entry.Parse(pElement) || !CreateFileSlot(pFiles, entry.title, &pFile))
                    return true;
                pFile->SetTitle(entry.title.c_str());
                pFile->SetID(entry.id.c_str());
                pFile->SetUpdated(entry.updated);
                pFile->SetContentType(entry.contentType.c_str());
                pFile->SetContentSrc(entry.contentSource.c_str());
                return --remaining != 0;
            });
        });
        *ppFiles = pFiles.Detach();
        return hr;
    });
}

} // namespace Trellick::SDK
