/*
 * Carries out the metadata operations as REST requests over the shared ServiceConnection. An
 * operation that sends first gets the HTTP client and checks its arguments, then runs its body
 * inside RunOperation, which turns the exceptions of the request helpers into an HRESULT. The body
 * takes the operation's stop, has the connection make the request, and sends it with SendAndCheck
 * or page by page with ReadFeedPages. Replies are parsed into ResponseEntity records and copied
 * from there into the elements the caller gets. Results are built in local pointers and handed
 * over as the last step, so a failed request never leaves a partial one.
 */
#include <new>
#include <string>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "MetadataEntry/MetadataEntryElement.h"
#include "MetadataEntry/MetadataEntryXml.h"
#include "MetadataEntry/MetadataFeedEntryElementList.h"
#include "MetadataEntry/MetadataRecordCopy.h"
#include "ResponseEntity/MetadataFeed.h"
#include "WebService/MetadataOperations.h"
#include "WebService/RequestConventions.h"

// The service's metadata entries: listing, reading, registering and deleting
// them, the entries assigned to a user, and sending metadata to a camera.

namespace Trellick::SDK {

using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;
using RequestConventions::CompanyOrDefault;
using RequestConventions::CurrentDateTimeOffset;
using RequestConventions::EncodePathSegment;
using RequestConventions::ParseXml;
using RequestConventions::ReadFeedPages;
using RequestConventions::RunOperation;
using RequestConventions::SendAndCheck;
using RequestConventions::SetXmlContent;
using RequestConventions::StartXmlDocument;

namespace {

using CopyFeed = void (*)(const ResponseEntity::MetadataFeed&, IMetadataFeedElement*);

// Reads a page's entries as one metadata feed: the page's feed values and all
// of its entries, from the first child of the feed element on. A page whose
// feed does not read (one of its entries is rejected) adds nothing.
void AppendPageFeed(tinyxml2::XMLElement* pEntry, IDataElementList* pList, CopyFeed copy)
{
    // Every entry of a page passes by; the page is read once, at its first.
    if (pEntry->PreviousSiblingElement("entry") != nullptr || pEntry->Parent() == nullptr)
        return;
    // With entries A, B and C on a page, A gets here and its parent yields all three; B and C have
    // an earlier sibling and have already returned.
    ResponseEntity::MetadataFeed record;
    if (!record.Parse(pEntry->Parent()->FirstChildElement()))
        return;
    ComPtr<IMetadataFeedElement> pFeed;
    // The element is inserted only after the page has parsed, so a rejected page leaves no empty
    // one. A failed insert throws instead of returning, because a list with a page missing would
    // look complete; RunOperation makes it E_OUTOFMEMORY.
    if (FAILED(pList->InsertElement(-1, IID_IMetadataFeedElement, reinterpret_cast<void**>(&pFeed))) || !pFeed)
        throw std::bad_alloc();
    copy(record, pFeed);
}

bool IsMissing(const char* text)
{
    return text == nullptr || *text == '\0';
}

} // namespace

// Gives one feed element for each page that has entries and parses. If the request for page 3
// fails, pages 1 and 2 are dropped with the local list and *ppList stays null. Without a client
// the result is AFW_E_NOT_OPEN and *ppList is not touched.
HRESULT MetadataOperations::GetMetadataList(int page, IDataElementList** ppList, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppList == nullptr)
        return E_POINTER;
    *ppList = nullptr;
    return RunOperation("GetMetadataList", ppError, [&]() -> HRESULT {
        // One stop serves the whole operation, so it ends the reading at whichever page is under
        // way.
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IDataElementList> pList(new MetadataFeedEntryElementList(nullptr));
        ReadFeedPages(
            pClient, page, stop,
            [this](int current) {
                ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, "/rest/metadata/atom");
                pRequest->AddQueryParam("page", std::to_string(current).c_str());
                return pRequest;
            },
            [&pList](tinyxml2::XMLElement* pEntry) {
                AppendPageFeed(pEntry, pList, &MetadataRecordCopy::CopyFeed);
            });
        *ppList = pList.Detach();
        return S_OK;
    });
}

// Has three outcomes once the request has succeeded: S_OK with an entry, E_FAIL when the body is
// refused or not well-formed, and S_FALSE when the XML has no "entry" root or the record rejects
// it. S_FALSE passes SUCCEEDED, so a caller must also look at *ppEntry, which is then null.
HRESULT MetadataOperations::GetMetadata(int metadataId, IMetadataEntryElement** ppEntry, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppEntry == nullptr)
        return E_POINTER;
    *ppEntry = nullptr;
    return RunOperation("GetMetadata", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IMetadataEntryElement> pEntry(new MetadataEntryElement(nullptr));
        const std::string path = "/rest/metadata/" + std::to_string(metadataId) + "/";
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, path.c_str());
        ComPtr<IHttpResponse> pResponse = SendAndCheck(pClient, pRequest, 0, stop);

        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        // The kind is given because ParseXml otherwise applies the limits of a feed.
        if (!ParseXml(pResponse, document, Util::XmlBodyCheck::Kind::Entry))
            return E_FAIL;
        ResponseEntity::MetadataEntry record;
        tinyxml2::XMLElement* pRoot = document.FirstChildElement("entry");
        if (pRoot == nullptr || !record.Parse(pRoot))
            return S_FALSE;
        MetadataRecordCopy::CopyEntry(record, pEntry);
        *ppEntry = pEntry.Detach();
        return S_OK;
    });
}

HRESULT MetadataOperations::RegisterMetadata(IMetadataEntryElement* pEntry, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (pEntry == nullptr)
        return E_POINTER;
    return RunOperation("RegisterMetadata", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::POST, "rest/metadata/");
        pRequest->AddHeader("Content-Type", "application/atom+xml; charset=utf-8");
        tinyxml2::XMLDocument document;
        // StartXmlDocument runs as an argument, so the declaration and the root element are in
        // place before Write fills the entry in.
        MetadataEntryXml::Write(pEntry, m_connection.GetNetworkSettings().userId.c_str(),
                                Util::ToDateTimeString(CurrentDateTimeOffset()), StartXmlDocument(document, "entry"));
        // Prints the document as it stands now, so later changes to it would not be sent.
        SetXmlContent(pRequest, document);
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

// The status alone decides the result; the reply's body is not read. For ID 42 the path is
// "/rest/metadata/42", without the closing slash that GetMetadata uses.
HRESULT MetadataOperations::DeleteMetadata(int metadataId, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    return RunOperation("DeleteMetadata", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        const std::string path = "/rest/metadata/" + std::to_string(metadataId);
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::DELETE, path.c_str());
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

HRESULT MetadataOperations::GetAssignedMetadataList(const char* company, const char* user, int page,
                                            IDataElementList** ppList, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppList == nullptr)
        return E_POINTER;
    *ppList = nullptr;
    return RunOperation("GetAssignedMetadataList", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        // The string is built from user only after the test, since constructing one from a null
        // pointer is undefined. A null or empty user means the one in the network settings.
        const std::string member = IsMissing(user) ? m_connection.GetNetworkSettings().userId : std::string(user);
        // The page number is appended as plain digits, which need no encoding. With no company,
        // user "ann" and page 2 this gives
        // "/rest/users/my_company/members/ann/property/assigned_metadata/atom?page=2".
        const std::string basePath = "/rest/users/" + EncodePathSegment(CompanyOrDefault(company)) + "/members/" +
                                     EncodePathSegment(member.c_str()) + "/property/assigned_metadata/atom?page=";
        ComPtr<IDataElementList> pList(new MetadataFeedEntryElementList(nullptr));
        ReadFeedPages(
            pClient, page, stop,
            [this, &basePath](int current) {
                return m_connection.NewRequest(HttpRequestType::GET, (basePath + std::to_string(current)).c_str());
            },
            [&pList](tinyxml2::XMLElement* pEntry) {
                AppendPageFeed(pEntry, pList, &MetadataRecordCopy::CopyAssignedFeed);
            });
        *ppList = pList.Detach();
        return S_OK;
    });
}

// Checks the arguments before asking for the client, so a bad argument is reported even when no
// client is available. The id may be empty but not null, while a null or empty company falls back
// to the default.
HRESULT MetadataOperations::SendMetadata(const char* company, const char* serial, const char* title, const char* id,
                                 const char* source, appfw::IErrorInfo** ppError)
{
    if (serial == nullptr || title == nullptr || source == nullptr || id == nullptr)
        return E_POINTER;
    if (*serial == '\0' || *title == '\0' || *source == '\0')
        return E_INVALIDARG;
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    return RunOperation("SendMetadata", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        // Encoding keeps each name within its segment: serial "A/1" with no company gives
        // "/rest/users/my_company/camcorders/A%2F1/".
        const std::string path = "/rest/users/" + EncodePathSegment(CompanyOrDefault(company)) + "/camcorders/" +
                                 EncodePathSegment(serial) + "/";
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::POST, path.c_str());

        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* pRoot = StartXmlDocument(document, "entry");
        pRoot->InsertNewChildElement("title")->SetText(title);
        tinyxml2::XMLElement* pId = pRoot->InsertNewChildElement("id");
        // The id element is sent even when there is no id; it then has no text. The author's name
        // below is treated the same way.
        if (*id != '\0')
            pId->SetText(id);
        tinyxml2::XMLElement* pName = pRoot->InsertNewChildElement("author")->InsertNewChildElement("name");
        const std::string userId = m_connection.GetNetworkSettings().userId;
        if (!userId.empty())
            pName->SetText(userId.c_str());
        pRoot->InsertNewChildElement("updated")->SetText(Util::ToDateTimeString(CurrentDateTimeOffset()).c_str());
        // The source travels as text of the element, not as an attribute: "abc" becomes "
        // src=abc", with the leading blank.
        pRoot->InsertNewChildElement("content")->SetText((std::string(" src=") + source).c_str());
        SetXmlContent(pRequest, document);

        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

// Needs neither a client nor a request, so it works without a connection. Detach passes the local
// pointer's reference to the caller, who must release it.
HRESULT MetadataOperations::CreateMetadataEntry(IMetadataEntryElement** ppEntry)
{
    if (ppEntry == nullptr)
        return E_POINTER;
    ComPtr<IMetadataEntryElement> pEntry(new MetadataEntryElement(nullptr));
    *ppEntry = pEntry.Detach();
    return S_OK;
}

} // namespace Trellick::SDK
