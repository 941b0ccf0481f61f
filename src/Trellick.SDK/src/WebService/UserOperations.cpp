/*
 * Manages the users of a company through REST requests on a members path, with users exchanged as
 * Atom entries. Operations that talk to the service first get the HTTP client, then check their
 * arguments, and do the rest in a body handed to RunOperation: take the stop, build the request
 * and send it. Creation and change share one routine that writes the entry, so a new entry field
 * reaches both. When the connection gives no client, they return AFW_E_NOT_OPEN before any
 * argument is looked at.
 */
#include <new>
#include <string>

#include <tinyxml2.h>

#include "ResponseEntity/UserEntry.h"
#include "User/UserEntryConversion.h"
#include "User/UserEntryElementList.h"
#include "User/UserVCardElement.h"
#include "WebService/RequestConventions.h"
#include "WebService/UserOperations.h"

// The members of a company account: listing, creation, change, password and
// deletion. Company and user names are percent-encoded as path segments.

namespace Trellick::SDK {

using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::NetworkException;
using RequestConventions::ReadFeedPages;
using RequestConventions::RunOperation;
using RequestConventions::SendAndCheck;
using RequestConventions::SetXmlContent;
using RequestConventions::StartXmlDocument;

namespace {

// Set as xmlns on the root element of each request body, so child elements without a prefix belong
// to it too.
const char* const AtomNamespace = "http://www.w3.org/2005/Atom";
const char* const AtomContentType = "application/atom+xml; charset=utf-8";
// The entry id that the service expects of a user written by a client.
const char* const CreateUserEntryId = "zephrantcreateuser";
// Stands in for a maxRecord of zero or less.
constexpr int DefaultRecordsPerPage = 20;
// A larger count is refused, not cut down: 999 passes, 1000 gives E_INVALIDARG.
constexpr int MaxRecordsPerPage = 999;

// "rest/users/<company>/members", the company percent-encoded.
std::string MembersPath(const char* company)
{
    return "rest/users/" + RequestConventions::EncodePathSegment(RequestConventions::CompanyOrDefault(company)) +
           "/members";
}

// For company "acme" and user "ann" this gives "rest/users/acme/members/ann". The user has no
// default, so callers refuse an empty one first: it would leave a path ending in "members/" that
// names no member.
std::string MemberPath(const char* company, const char* user)
{
    return MembersPath(company) + "/" + RequestConventions::EncodePathSegment(user);
}

// Writes the user entry of the vCard, as the account's user, into the request's body.
void SetUserEntryContent(const ServiceConnection& connection, IHttpRequest* pRequest, IUserVCardElement* pVCard)
{
    ResponseEntity::UserEntry entry;
    // The user ID of the vCard becomes the title, while the author below is the user from the
    // connection's settings, so the two differ when one user edits another.
    entry.title = pVCard->GetUserID();
    entry.id = CreateUserEntryId;
    entry.author.name = connection.GetNetworkSettings().userId;
    entry.updated = RequestConventions::CurrentDateTimeOffset();
    UserEntryConversion::ToRecord(pVCard, entry.content);

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* pRoot = RequestConventions::StartXmlDocument(document, "entry");
    pRoot->SetAttribute("xmlns", AtomNamespace);
    // The exception leaves before anything is sent; both callers run this inside their
    // RunOperation body.
    if (!entry.Save(pRoot))
        throw NetworkException("Failed to create request xml data.", E_FAIL);
    // Prints the document as it stands, so the entry must be complete by now.
    RequestConventions::SetXmlContent(pRequest, document);
}

} // namespace

HRESULT UserOperations::GetUserList(const char* company, int page, int maxRecord, IDataElementList** ppList,
                                appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (maxRecord > MaxRecordsPerPage)
        return E_INVALIDARG;
    if (ppList == nullptr)
        return E_POINTER;
    // Comes after the upper limit check and before the body, which captures maxRecord by reference
    // and so sees the corrected value.
    if (maxRecord <= 0)
        maxRecord = DefaultRecordsPerPage;
    return RunOperation("GetUserList", ppError, [&]() -> HRESULT {
        // One stop covers the whole listing, not one for each page.
        const RequestStop stop = m_connection.OperationStop();
        // Filled page by page and given to the caller only after the last one, so a failure
        // halfway leaves *ppList untouched and the partial list is released.
        ComPtr<IDataElementList> pList(new UserEntryElementList(nullptr));
        const std::string feedPath = MembersPath(company) + "/atom?page=";
        ReadFeedPages(
            pClient, page, stop,
            [&](int current) {
                // Page 2 of "acme" with maxRecord 0 asks for
                // "rest/users/acme/members/atom?page=2&maxrecord=20".
                const std::string path =
                    feedPath + std::to_string(current) + "&maxrecord=" + std::to_string(maxRecord);
                return m_connection.NewRequest(HttpRequestType::GET, path.c_str());
            },
            [&](tinyxml2::XMLElement* pElement) {
                ResponseEntity::UserEntry entry;
                // An entry that does not parse is left out and the listing goes on, so the list
                // can be shorter than the feed.
                if (entry.Parse(pElement))
                    UserEntryConversion::Append(pList, entry);
            });
        *ppList = pList.Detach();
        return S_OK;
    });
}

// Works without a client, as nothing is sent. The caller fills the vCard and passes it to
// CreateNewUser or UpdateUserInfo, and owns the reference it receives.
HRESULT UserOperations::CreateUserVCard(IUserVCardElement** ppUser)
{
    if (ppUser == nullptr)
        return E_POINTER;
    ComPtr<IUserVCardElement> pVCard(new UserVCardElement(nullptr));
    *ppUser = pVCard.Detach();
    return S_OK;
}

// Posts to the members path of the vCard's company. The user ID travels in the entry's title, not
// in the path.
HRESULT UserOperations::CreateNewUser(IUserVCardElement* pUser, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (pUser == nullptr)
        return E_POINTER;
    return RunOperation("CreateNewUser", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::POST,
                                                                MembersPath(pUser->GetCompany()).c_str());
        SetUserEntryContent(m_connection, pRequest, pUser);
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

HRESULT UserOperations::UpdateUserInfo(IUserVCardElement* pUser, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (pUser == nullptr)
        return E_POINTER;
    // The ID is part of the path here, so an empty one cannot address a user.
    if (*pUser->GetUserID() == '\0')
        return E_INVALIDARG;
    return RunOperation("UpdateUserInfo", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        // Company and user both come from the vCard, so its user ID must be that of the existing
        // member; a changed ID would address another one.
        const std::string path = MemberPath(pUser->GetCompany(), pUser->GetUserID());
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::PUT, path.c_str());
        pRequest->AddHeader("Content-Type", AtomContentType);
        SetUserEntryContent(m_connection, pRequest, pUser);
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

HRESULT UserOperations::ChangeUserPassword(const char* user, const char* newPassword, const char* company,
                                       appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (user == nullptr || newPassword == nullptr)
        return E_POINTER;
    if (*user == '\0')
        return E_INVALIDARG;
    return RunOperation("ChangeUserPassword", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        // For "ann" of "acme" this is "rest/users/acme/members/ann/password/".
        const std::string path = MemberPath(company, user) + "/password/";
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::PUT, path.c_str());
        pRequest->AddHeader("Content-Type", AtomContentType);

        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* pRoot = StartXmlDocument(document, "body");
        pRoot->SetAttribute("xmlns", AtomNamespace);
        // The password is the text of a div with class "password" inside the body element; SetText
        // leaves the escaping of XML characters such as & to the printer.
        tinyxml2::XMLElement* pDiv = pRoot->InsertNewChildElement("div");
        pDiv->SetAttribute("class", "password");
        // An empty password is not refused: the div is sent without text.
        if (*newPassword != '\0')
            pDiv->SetText(newPassword);
        SetXmlContent(pRequest, document);

        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

HRESULT UserOperations::DeleteUser(const char* user, const char* company, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    if (user == nullptr)
        return E_POINTER;
    if (*user == '\0')
        return E_INVALIDARG;
    // The path alone names the user, so the request carries no body.
    return RunOperation("DeleteUser", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::DELETE, MemberPath(company,
                                                                user).c_str());
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

} // namespace Trellick::SDK
