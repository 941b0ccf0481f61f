/*
 * Carries out the device requests against the service and builds the element trees that callers
 * receive. Most operations check their arguments, then inside RunOperation build a path, send one
 * request and judge the answer; the member's list may send several, one per page. Feed bodies are
 * first parsed into plain records, which the helpers here copy into SDK elements. The two file
 * downloads go through a downloader from m_transfers instead, wait for it and stop it before they
 * report. A list or detail object is handed to the caller only once it is complete.
 */
#include <chrono>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "Device/DeviceEntryElementList.h"
#include "Device/DeviceTreeFill.h"
#include "Device/EquipmentDetailElement.h"
#include "Device/TransferWait.h"
#include "Device/UserDeviceElementList.h"
#include "ResponseEntity/DeviceEntry.h"
#include "ResponseEntity/Feed.h"
#include "ResponseEntity/UserDevice.h"
#include "Trellick/SDK/DeviceRegistInfo.h"
#include "Trellick/SDK/IDeviceEntryElement.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "Trellick/SDK/IUserDeviceElement.h"
#include "WebService/DeviceOperations.h"
#include "WebService/RequestConventions.h"
#include "appfw/ErrorInfoHelper.h"

// The company's camcorders: listing, description, registration and removal,
// a member's camera profile and camcorders, and the camera clients' stream
// pictures and commands. Names that go into a path (companies, members,
// serials, streams, commands) are percent-encoded as one path segment each,
// and query values written into a path are encoded likewise, so no name can
// reach another resource or add a parameter.

namespace Trellick::SDK {

using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;
using RequestConventions::EncodePathSegment;
using RequestConventions::ParseXml;
using RequestConventions::RunOperation;
using RequestConventions::SendAndCheck;
using RequestConventions::SetXmlContent;

namespace {

constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";
constexpr const char* kAtomContentType = "application/atom+xml; charset=utf-8";
// A stream picture that the service never delivers would keep the downloader
// retrying for ever; the call gives up after this time.
constexpr std::chrono::milliseconds kThumbnailWaitLimit(60000);
// Given to the downloader itself, while the limit above bounds the whole wait; it is the shorter
// of the two, 10 seconds against 60.
constexpr int kThumbnailTimeoutMs = 10000;

// Callers may leave out an optional text with null or with ""; both count as not given.
bool IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

// Null equals nothing and case matters, so an option given as "TRUE" is treated as not set.
bool Equals(const char* text, const char* expected)
{
    return text != nullptr && std::strcmp(text, expected) == 0;
}

// The default is chosen before the encoding, so a default company name is encoded like a given
// one.
std::string CompanySegment(const char* company)
{
    return RequestConventions::EncodePathSegment(RequestConventions::CompanyOrDefault(company));
}

// The error text of a failed download, or fallback when it has none.
std::string DownloadErrorText(IFileDownloader* pDownloader, const char* fallback)
{
    // Stays null when the downloader has no error to give, which is why it is tested before its
    // text is read.
    ComPtr<appfw::IErrorInfo> pError;
    pDownloader->GetDownloadError(&pError);
    const std::string text = pError ? appfw::ErrorInfoHelper::GetError(pError) : std::string();
    return text.empty() ? std::string(fallback) : text;
}

// Copies one parsed feed entry into a new element of the list: the entry's own fields first, then
// author, content and equipment, each created by its parent before it is filled.
void AppendDeviceEntry(IDataElementList* pList, const ResponseEntity::DeviceEntry& record)
{
    ComPtr<IDeviceEntryElement> pEntry;
    // A device that cannot be inserted is left out by itself; the caller goes on with the next
    // entry.
    if (FAILED(pList->InsertElement(-1, IID_IDeviceEntryElement, reinterpret_cast<void**>(&pEntry))))
        return;
    pEntry->SetTitle(record.title.c_str());
    pEntry->SetID(record.id.c_str());
    pEntry->SetUpdated(record.updated);

    ComPtr<IUserElement> pAuthor;
    pEntry->CreateAuthor(&pAuthor);
    pAuthor->SetName(record.author.name.c_str());
    pAuthor->SetURI(record.author.uri.c_str());

    ComPtr<IDeviceContentElement> pContent;
    pEntry->CreateDeviceContent(&pContent);
    ComPtr<IEquipmentElement> pEquipment;
    pContent->CreateEquipment(&pEquipment);
    const ResponseEntity::Equipment& equipment = record.content.equipment;
    DeviceTreeFill::FillEquipment(pEquipment, equipment);
    // An empty version is taken as the sign that the record has no status. The equipment then gets
    // no status element, rather than one with blank fields.
    if (equipment.status.version.empty())
        return;
    ComPtr<IEquipStatusElement> pStatus;
    pEquipment->CreateStatus(&pStatus);
    // The summary is judged in the same way, by its version; the flag tells FillStatus whether
    // there is one.
    DeviceTreeFill::FillStatus(pStatus.Get(), equipment.status, !equipment.status.summary.version.empty());
}

// A new page element of a member's camcorder list, filled from the feed header.
ComPtr<IUserDeviceElement> AppendUserDevicePage(IDataElementList* pList, const ResponseEntity::FeedHeader& header)
{
    ComPtr<IUserDeviceElement> pPage;
    // The caller uses the returned page without a test, so a failed insert has to throw. Returning
    // a null pointer would crash at the first entry added.
    if (FAILED(pList->InsertElement(-1, IID_IUserDeviceElement, reinterpret_cast<void**>(&pPage))))
        throw std::bad_alloc();
    pPage->SetTitle(header.title.c_str());
    ComPtr<IUserElement> pAuthor;
    pPage->CreateAuthor(&pAuthor);
    pAuthor->SetName(header.author.name.c_str());
    for (const ResponseEntity::FeedLink& link : header.links)
    {
        ComPtr<IEntryLinkElement> pLink;
        // A link that cannot be inserted costs only itself; the page keeps its other links.
        if (FAILED(pPage->GetLinkList()->InsertElement(-1, IID_IEntryLinkElement, reinterpret_cast<void**>(&pLink))))
            continue;
        pLink->SetRel(link.rel.c_str());
        pLink->SetHref(link.href.c_str());
    }
    pPage->SetID(header.id.c_str());
    pPage->SetUpdated(header.updated);
    return pPage;
}

// One accepted entry of a member's camcorder feed: a device entry on the page
// and, for the page's first, the content with the equipment's summary.
void AddUserDevice(IUserDeviceElement* pPage, const ResponseEntity::UserDevice& record)
{
    // Each accepted record gets its entry here, whatever becomes of the content below. A failed
    // insert does not end the function either, so the content may still be filled.
    ComPtr<IDeviceEntryElement> pEntry;
    if (SUCCEEDED(pPage->GetDeviceEntryList()->InsertElement(-1, IID_IDeviceEntryElement,
                                                              reinterpret_cast<void**>(&pEntry))))
    {
        pEntry->SetTitle(record.title.c_str());
        pEntry->SetID(record.id.c_str());
        pEntry->SetUpdated(record.updated);
    }

    ComPtr<IDeviceContentElement> pContent;
    // Compared with S_OK instead of tested by FAILED, so that a success code such as S_FALSE also
    // ends the work here. Equipment already written for an earlier entry of the page is then not
    // overwritten by a later one. The steps below use the same test.
    if (pPage->CreateContent(&pContent) != S_OK)
        return;
    ComPtr<IEquipmentElement> pEquipment;
    if (pContent->CreateEquipment(&pEquipment) != S_OK)
        return;
    const ResponseEntity::Equipment& equipment = record.content.equipment;
    pEquipment->SetName(equipment.name.c_str());
    pEquipment->SetType(equipment.type.c_str());
    pEquipment->SetNetworkID(equipment.networkId.c_str());
    pEquipment->SetSerial(equipment.serial.c_str());
    ComPtr<IEquipStatusElement> pStatus;
    if (pEquipment->CreateStatus(&pStatus) != S_OK)
        return;
    pStatus->SetUpdated(equipment.status.update);
    ComPtr<IEquipStatusSummaryElement> pSummary;
    if (pStatus->CreateSummary(&pSummary) == S_OK)
        pSummary->SetUser(equipment.status.summary.user.c_str());
}

// The registration's Atom entry.
void WriteRegistration(tinyxml2::XMLDocument& document, const DeviceRegistInfo& device, const std::string& author)
{
    // Builds entry with title, author, updated and content, and the equipment inside content. The
    // network id is written twice, as the title and as network_id. tinyxml2 escapes markup
    // characters in texts and attributes when the document is written out, so the values are
    // passed in raw.
    tinyxml2::XMLElement* pEntry = RequestConventions::StartXmlDocument(document, "entry");
    pEntry->SetAttribute("xmlns", kAtomNamespace);
    pEntry->InsertNewChildElement("title")->SetText(device.networkId.c_str());
    pEntry->InsertNewChildElement("author")->InsertNewChildElement("name")->SetText(author.c_str());
    const std::string updated = Util::ToDateTimeString(RequestConventions::CurrentDateTimeOffset());
    pEntry->InsertNewChildElement("updated")->SetText(updated.c_str());
    tinyxml2::XMLElement* pContent = pEntry->InsertNewChildElement("content");
    pContent->SetAttribute("type", "text/xml");
    tinyxml2::XMLElement* pEquipment = pContent->InsertNewChildElement("quorequipment");
    pEquipment->SetAttribute("version", "1.0");
    // Without an action of its own the entry asks for "register".
    pEquipment->SetAttribute("action", device.action.empty() ? "register" : device.action.c_str());
    // Optional fields are left out when empty, not sent as empty elements. A device with only the
    // network id CAM7 gives a quorequipment element whose one child is network_id.
    if (!device.deviceName.empty())
        pEquipment->InsertNewChildElement("name")->SetText(device.deviceName.c_str());
    if (!device.deviceType.empty())
        pEquipment->InsertNewChildElement("type")->SetText(device.deviceType.c_str());
    pEquipment->InsertNewChildElement("network_id")->SetText(device.networkId.c_str());
    if (!device.serial.empty())
        pEquipment->InsertNewChildElement("serial")->SetText(device.serial.c_str());
}

} // namespace

HRESULT DeviceOperations::GetDeviceList(const char* company, int page, const char* detail, const char* order,
                                  int itemsPerPage, const char* freezeCheck, const char* type, const char* status,
                                  const char* networkId, IDataElementList** ppList, appfw::IErrorInfo** ppError)
{
    // Only tells whether the connection is open and gets the client; a closed connection is
    // reported before a null ppList is.
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppList == nullptr)
        return E_POINTER;
    return RunOperation("GetDeviceList", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IDataElementList> pList(new DeviceEntryElementList(nullptr));

        // The page is always written, as the first parameter, so each option after it can simply
        // start with "&". Pages count from 1, and a smaller number is raised to 1.
        std::string path = "rest/users/" + CompanySegment(company) +
                           "/camcorders/atom?page=" + std::to_string(page < 1 ? 1 : page);
        // Only the one value that has a meaning here is passed on; with another text or null the
        // parameter is left out and no error is raised.
        if (Equals(detail, "true"))
            path += "&detail=true";
        if (Equals(order, "online"))
            path += "&order=online";
        if (itemsPerPage > 0)
            path += "&itemsperpage=" + std::to_string(itemsPerPage);
        if (Equals(freezeCheck, "true"))
            path += "&freezecheck=true";
        // Free text has to be encoded: a type of "a&b" becomes "&type=a%26b" and remains one
        // parameter.
        if (!IsEmpty(type))
            path += "&type=" + EncodePathSegment(type);
        if (Equals(status, "pending"))
            path += "&status=pending";
        if (!IsEmpty(networkId))
            path += "&network_id=" + EncodePathSegment(networkId);

        ComPtr<IHttpRequest> pRequest;
        // This call reports failure by its result, which goes to the caller unchanged, before
        // anything is sent.
        const HRESULT created = m_connection.CreateHttpRequest(HttpRequestType::GET, path.c_str(), false, &pRequest);
        if (FAILED(created))
            return created;
        ComPtr<IHttpResponse> pResponse = SendAndCheck(pClient, pRequest, 0, stop);

        // feed.entries holds pointers to elements that feed.document owns, so feed has to live
        // until the loop is done.
        ResponseEntity::Feed feed;
        // A body that cannot be parsed or has no root element is no failure here: the caller gets
        // an empty list and S_OK.
        if (ParseXml(pResponse, feed.document) && feed.document.RootElement() != nullptr)
        {
            feed.Parse(feed.document.RootElement());
            for (tinyxml2::XMLElement* pElement : feed.entries)
            {
                ResponseEntity::DeviceEntry entry;
                if (entry.Parse(pElement))
                    AppendDeviceEntry(pList, entry);
            }
        }
        *ppList = pList.Detach();
        return S_OK;
    });
}

HRESULT DeviceOperations::GetDeviceInformation(const char* company, const char* serial, const char* noBody,
                                         IEquipmentDetailElement** ppDetail, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    // ppDetail is required even when noBody is "true", although nothing is written to it then.
    if (ppDetail == nullptr || serial == nullptr)
        return E_POINTER;
    return RunOperation("GetDeviceInformation", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IEquipmentDetailElement> pDetail(new EquipmentDetailElement(nullptr));
        // Turns the call into a mere query whether the service answers for this serial.
        const bool headOnly = Equals(noBody, "true");
        std::string path = "rest/users/" + CompanySegment(company) + "/camcorders/" + EncodePathSegment(serial);
        if (headOnly)
            path += "/?nobody=true";

        ComPtr<IHttpRequest> pRequest;
        const HRESULT created = m_connection.CreateHttpRequest(HttpRequestType::GET, path.c_str(), false, &pRequest);
        if (FAILED(created))
            return created;
        ComPtr<IHttpResponse> pResponse = SendAndCheck(pClient, pRequest, 0, stop);
        // Reaching this line is the whole result of such a query, so *ppDetail stays as the caller
        // had it.
        if (headOnly)
            return S_OK;

        // White space in text is kept and entities are decoded, so names arrive as the service
        // holds them.
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        if (!ParseXml(pResponse, document, Util::XmlBodyCheck::Kind::Entry))
            return E_FAIL;
        const tinyxml2::XMLElement* pRoot = document.RootElement();
        ResponseEntity::Equipment equipment;
        // The order matters: the root must exist before its name is compared, and Parse runs only
        // on an element of the right name. S_FALSE means readable XML that describes no equipment,
        // while a body that cannot be parsed gives E_FAIL above.
        if (pRoot == nullptr || std::strcmp(pRoot->Name(), "quorequipment") != 0 || !equipment.Parse(pRoot))
            return S_FALSE;
        DeviceTreeFill::FillEquipmentDetail(pDetail, equipment);
        *ppDetail = pDetail.Detach();
        return S_OK;
    });
}

// Needs no HTTP client of its own, since the transfer is done by the downloader; so the open check
// of the other operations does not stand here.
HRESULT DeviceOperations::DownloadCameraProfile(const char* company, const char* user, const char* password,
                                          const char* localPath, appfw::IErrorInfo** ppError)
{
    if (localPath == nullptr)
        return E_POINTER;
    if (*localPath == '\0')
        return E_INVALIDARG;
    return RunOperation("DownloadCameraProfile", ppError, [&]() -> HRESULT {
        const NetworkSettings account = m_connection.GetNetworkSettings();
        // User and password fall back separately. With the user "anna" and no password, the path
        // names anna and the account's own password is sent.
        const std::string member = IsEmpty(user) ? account.userId : std::string(user);
        const std::string secret = IsEmpty(password) ? account.password : std::string(password);
        const std::string path = "rest/users/" + CompanySegment(company) + "/members/" +
                                 EncodePathSegment(member.c_str()) + "/quornwcon.zip";

        ComPtr<IFileDownloader> pDownloader;
        const HRESULT created = m_transfers.CreateFileDownloader(&pDownloader);
        if (FAILED(created))
            return created;
        pDownloader->StartDownloadByPost(path.c_str(), false, localPath, secret.c_str());
        const FileDownloadStatus status = WaitForTransfer(pDownloader, std::chrono::milliseconds(0));
        // Stopped whatever the outcome, and before the error text is read. The status was taken
        // beforehand, so this stop cannot change the verdict.
        pDownloader->StopDownload();
        // Thrown and not returned, so that the text travels with the code; E_FAIL alone would
        // carry no reason.
        if (status == FileDownloadStatus::Failed)
            throw NetworkException(DownloadErrorText(pDownloader, "Failed to download the camera profile."), E_FAIL);
        return S_OK;
    });
}

HRESULT DeviceOperations::CreateNewDevice(const DeviceRegistInfo& device, const char* language,
                                          appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    // Only null is refused. An empty language is sent as an errmsglang parameter without a value.
    if (language == nullptr)
        return E_POINTER;
    return RunOperation("CreateNewDevice", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        const std::string path = "rest/users/" + CompanySegment(device.company.c_str()) +
                                 "/camcorders/?errmsglang=" + EncodePathSegment(language);
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::POST, path.c_str());
        pRequest->AddHeader("Content-Type", kAtomContentType);

        tinyxml2::XMLDocument document;
        // When the registration names no author, the account's user id stands in for it.
        WriteRegistration(document, device,
                          device.authorName.empty() ? m_connection.GetNetworkSettings().userId : device.authorName);
        // The document must be complete by now, since this step makes it the request's body.
        SetXmlContent(pRequest, document);
        // The response is not looked at here; S_OK rests on SendAndCheck having returned.
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

HRESULT DeviceOperations::DeleteDevice(const char* company, const char* serial, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (serial == nullptr)
        return E_POINTER;
    // An empty serial would leave the path at ".../camcorders/", which names the company's whole
    // collection and not one device, so it must not get as far as a DELETE.
    if (*serial == '\0')
        return E_INVALIDARG;
    return RunOperation("DeleteDevice", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        const std::string path = "rest/users/" + CompanySegment(company) + "/camcorders/" + EncodePathSegment(serial);
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::DELETE, path.c_str());
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

HRESULT DeviceOperations::DownloadCameraThumbnail(const char* name, const char* localPath, appfw::IErrorInfo** ppError)
{
    // Null and empty are told apart: E_POINTER for the first, E_INVALIDARG for the second. Nothing
    // is created before both texts have passed.
    if (name == nullptr || localPath == nullptr)
        return E_POINTER;
    if (*name == '\0' || *localPath == '\0')
        return E_INVALIDARG;
    return RunOperation("DownloadCameraThumbnail", ppError, [&]() -> HRESULT {
        ComPtr<IFileDownloader> pDownloader;
        const HRESULT created = m_transfers.CreateFileDownloader(&pDownloader);
        if (FAILED(created))
            return created;
        const std::string path = "/rest/clients/stream/" + EncodePathSegment(name);
        pDownloader->StartDownload(path.c_str(), false, localPath, true, 0, kThumbnailTimeoutMs);
        // Returns with the status Downloading when the limit has passed without an end, so there
        // are three outcomes to tell apart below.
        const FileDownloadStatus status = WaitForTransfer(pDownloader, kThumbnailWaitLimit);
        // Comes before the throws, so that a transfer which has timed out is not left running
        // behind a call that has already failed.
        pDownloader->StopDownload();
        if (status == FileDownloadStatus::Failed)
            throw NetworkException(DownloadErrorText(pDownloader, "Failed to download the camera thumbnail."), E_FAIL);
        // The downloader has not failed in this case and so has no error to ask for; the message
        // is given here.
        if (status == FileDownloadStatus::Downloading)
            throw NetworkException("Timed out waiting for the camera thumbnail.", E_FAIL);
        return S_OK;
    });
}

HRESULT DeviceOperations::SendCameraControlCommand(const char* target, const char* command, appfw::IErrorInfo** ppError)
{
    if (target == nullptr || command == nullptr)
        return E_POINTER;
    if (*target == '\0' || *command == '\0')
        return E_INVALIDARG;
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    return RunOperation("SendCameraControlCommand", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        // The command names its own resource and is also the request's body;
        // the target is only checked.
        const std::string path = "/rest/clients/command/" + EncodePathSegment(command);
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::POST, path.c_str());
        // The body is the raw command without its terminating zero, while the path has the encoded
        // form: "a b" is sent as three bytes but named "a%20b" in the path.
        pRequest->SetContent(reinterpret_cast<const unsigned char*>(command), static_cast<int>(std::strlen(command)));
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

// Unlike GetDeviceList this can read the whole feed. Each page read becomes one element of the
// list, which holds the page's header and its devices.
HRESULT DeviceOperations::GetUserDeviceList(const char* company, const char* user, int page, IDataElementList** ppList,
                                      appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (ppList == nullptr)
        return E_POINTER;
    return RunOperation("GetUserDeviceList", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IDataElementList> pList(new UserDeviceElementList(nullptr));
        const std::string member = IsEmpty(user) ? m_connection.GetNetworkSettings().userId : std::string(user);
        const std::string path = "rest/users/" + CompanySegment(company) + "/members/" +
                                 EncodePathSegment(member.c_str()) + "/property/camcorders/atom";

        // A positive page is both first and last, so page 3 sends one request. Zero or less starts
        // at 1 and goes on until a page has no next link.
        const int lastPage = page > 0 ? page : INT_MAX;
        for (int current = page > 0 ? page : 1;; ++current)
        {
            // A new request for each round: one kept from the round before would already carry its
            // page parameter.
            ComPtr<IHttpRequest> pRequest;
            const HRESULT created = m_connection.CreateHttpRequest(HttpRequestType::GET, path.c_str(), false,
                                                                   &pRequest);
            // Leaves without setting *ppList, so pages read in earlier rounds are released and no
            // partial list is returned.
            if (FAILED(created))
                return created;
            pRequest->AddQueryParam("page", std::to_string(current).c_str());
            ComPtr<IHttpResponse> pResponse = SendAndCheck(pClient, pRequest, 0, stop);

            ResponseEntity::Feed feed;
            if (ParseXml(pResponse, feed.document) && feed.document.RootElement() != nullptr)
                feed.Parse(feed.document.RootElement());
            // Added even when the body could not be parsed or has no entries; the page then shows
            // whatever header there is, possibly a blank one.
            ComPtr<IUserDeviceElement> pPage = AppendUserDevicePage(pList, feed.header);
            for (tinyxml2::XMLElement* pElement : feed.entries)
            {
                ResponseEntity::UserDevice entry;
                // A record that does not parse is skipped; the page and its other entries stay.
                if (entry.Parse(pElement))
                    AddUserDevice(pPage, entry);
            }
            // Tested after the page is stored, so at least one page is read. A single requested
            // page ends here even if its header links to a next one.
            if (current >= lastPage || feed.header.GetNextPageURL().empty())
                break;
        }
        *ppList = pList.Detach();
        return S_OK;
    });
}

} // namespace Trellick::SDK
