/*
 * Lists the service's events and registers new ones, translating between XML entries and the event
 * elements that callers handle. For a listing, the Atom reply is parsed into records, and each
 * record that parses is copied into an element of the returned list. For a registration the path
 * runs the other way: the caller's element becomes a record, the record is saved as an XML entry,
 * and the entry is posted. Both requests first need an HTTP client from the connection, and both
 * run inside RunOperation, which receives their failures.
 */
#include <new>
#include <string>

#include <tinyxml2.h>

#include "Event/EventEntryElementList.h"
#include "ResponseEntity/EventEntry.h"
#include "ResponseEntity/Feed.h"
#include "WebService/EventOperations.h"
#include "WebService/RequestConventions.h"

// The service's events: the list and a new event.

namespace Trellick::SDK {

using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;
using RequestConventions::ParseXml;
using RequestConventions::RunOperation;
using RequestConventions::SendAndCheck;
using RequestConventions::SetXmlContent;
using RequestConventions::StartXmlDocument;

namespace {

const char* const AtomNamespace = "http://www.w3.org/2005/Atom";
// What the service files an event under when the caller names no programme or coverage.
const char* const DefaultProgramId = "999";
const char* const DefaultCoverageId = "99999999";

// Adds the "item" parameter of a sort key of the event list; false for a key
// that the list does not sort by.
bool AddSortItem(IHttpRequest* pRequest, SortItem item)
{
    // None succeeds without adding a parameter, so the request goes out with no sort key. That
    // differs from the default branch, whose false makes GetEventList return E_INVALIDARG before
    // anything is sent.
    switch (item)
    {
    case SortItem::None:
        return true;
    case SortItem::ProgramName:
        pRequest->AddQueryParam("item", "program_name");
        return true;
    case SortItem::CoverageName:
        pRequest->AddQueryParam("item", "coverage_name");
        return true;
    default:
        return false;
    }
}

// Copies one parsed record into an element that the list itself creates. The field order matches
// ToRecord, which does the reverse, so a new field has to be added in both places.
void AppendEvent(IDataElementList* pList, const ResponseEntity::EventEntry& entry)
{
    ComPtr<IEventEntryElement> pEvent;
    // The returned HRESULT is not looked at; a pointer still null is the sign of failure. That one
    // event is then left out and the rest of the listing goes on.
    pList->InsertElement(-1, IID_IEventEntryElement, reinterpret_cast<void**>(&pEvent));
    if (!pEvent)
        return;
    pEvent->SetProgramID(entry.programId.c_str());
    pEvent->SetProgramName(entry.programName.c_str());
    pEvent->SetTargetItemProgramID(entry.targetItemProgramId.c_str());
    pEvent->SetTargetItemProgramName(entry.targetItemProgramName.c_str());
    pEvent->SetCoverageID(entry.coverageId.c_str());
    pEvent->SetCoverageName(entry.coverageName.c_str());
    pEvent->SetTargetItemCoverageID(entry.targetItemCoverageId.c_str());
    pEvent->SetTargetItemCoverageName(entry.targetItemCoverageName.c_str());
    pEvent->SetStartDate(entry.startDate);
    pEvent->SetEndDate(entry.endDate);
    pEvent->SetMedia(entry.media.c_str());
    pEvent->SetData1(entry.data1.c_str());
    pEvent->SetData2(entry.data2.c_str());
}

// The text must not be null, because its first character is read straight away. Only an empty text
// is replaced; one made of spaces is kept.
std::string TextOr(const char* text, const char* fallback)
{
    return *text != '\0' ? text : fallback;
}

// Builds the record that SetEvent saves as XML. Only the two IDs have defaults: an empty programme
// ID is sent as "999", while "12" stays "12". Names and the other fields are passed on even when
// empty.
ResponseEntity::EventEntry ToRecord(IEventEntryElement* pEvent)
{
    ResponseEntity::EventEntry entry;
    entry.programId = TextOr(pEvent->GetProgramID(), DefaultProgramId);
    entry.programName = pEvent->GetProgramName();
    entry.targetItemProgramId = pEvent->GetTargetItemProgramID();
    entry.targetItemProgramName = pEvent->GetTargetItemProgramName();
    entry.coverageId = TextOr(pEvent->GetCoverageID(), DefaultCoverageId);
    entry.coverageName = pEvent->GetCoverageName();
    entry.targetItemCoverageId = pEvent->GetTargetItemCoverageID();
    entry.targetItemCoverageName = pEvent->GetTargetItemCoverageName();
    entry.startDate = pEvent->GetStartDate();
    entry.endDate = pEvent->GetEndDate();
    entry.media = pEvent->GetMedia();
    entry.data1 = pEvent->GetData1();
    entry.data2 = pEvent->GetData2();
    return entry;
}

} // namespace

HRESULT EventOperations::GetEventList(const char* media, SortItem item, SortOrder order, IDataElementList** ppList,
                                 appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    // Checked ahead of ppList, so without a client the result is AFW_E_NOT_OPEN and *ppList is
    // left untouched. Past both checks *ppList is null until the list is complete, so a failure
    // never hands out a partial list.
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppList == nullptr)
        return E_POINTER;
    *ppList = nullptr;
    return RunOperation("GetEventList", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IDataElementList> pList(new EventEntryElementList(nullptr));
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, "/rest/events/atom");
        if (media != nullptr && *media != '\0')
            pRequest->AddQueryParam("media", media);
        // The sort key is checked while the request is still being built, so an unsupported one
        // costs no round trip.
        if (!AddSortItem(pRequest, item))
            return E_INVALIDARG;
        // Any other value of order adds no parameter. The order is sent independently of the sort
        // key, so it may go out with SortItem::None as well.
        if (order == SortOrder::Ascending)
            pRequest->AddQueryParam("order", "asc");
        else if (order == SortOrder::Descending)
            pRequest->AddQueryParam("order", "desc");

        // One page only: a next link is not followed.
        ComPtr<IHttpResponse> pResponse = SendAndCheck(pClient, pRequest, 0, stop);
        // The feed keeps the XML document as a member, and its entries are pointers to elements
        // that the document owns. It must therefore stay alive until the loop below has finished.
        ResponseEntity::Feed feed;
        // The root is tested before it is used because a document can lack one. When any of the
        // three conditions fails, the loop is skipped and the caller gets an empty list with S_OK.
        if (ParseXml(pResponse, feed.document) && feed.document.RootElement() != nullptr &&
            feed.Parse(feed.document.RootElement()))
        {
            for (tinyxml2::XMLElement* pElement : feed.entries)
            {
                ResponseEntity::EventEntry entry;
                // An entry that does not parse is skipped on its own, so the list can be shorter
                // than the feed.
                if (entry.Parse(pElement))
                    AppendEvent(pList, entry);
            }
        }
        *ppList = pList.Detach();
        return S_OK;
    });
}

HRESULT EventOperations::SetEvent(IEventEntryElement* pEntry, appfw::IErrorInfo** ppError)
{
    if (pEntry == nullptr)
        return E_POINTER;
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    return RunOperation("SetEvent", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::POST, "/rest/events");
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* pRoot = StartXmlDocument(document, "entry");
        // Declared on the root as the default namespace, so the elements below it belong to Atom
        // without needing a prefix.
        pRoot->SetAttribute("xmlns", AtomNamespace);
        // Saving comes before SendAndCheck, so an entry that cannot be written ends the operation
        // with nothing posted.
        if (!ToRecord(pEntry).Save(pRoot))
            throw NetworkException("Failed to create request xml data.", E_FAIL);
        SetXmlContent(pRequest, document);
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

// Needs no connection, so an entry can be prepared before one is open. The caller receives the
// reference given up by Detach and must release it; the filled entry is what SetEvent takes.
HRESULT EventOperations::CreateEventEntry(IEventEntryElement** ppEntry)
{
    if (ppEntry == nullptr)
        return E_POINTER;
    ComPtr<IEventEntryElement> pEvent(new EventEntryElement(nullptr));
    *ppEntry = pEvent.Detach();
    return S_OK;
}

} // namespace Trellick::SDK
