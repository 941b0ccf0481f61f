/*
 * Checks the user operations of the web service object against HTTP clients with scripted replies,
 * down to the exact request and error text. A test typically sets a reply, makes a call, then
 * reads the recorded request for its method, URL, headers and body. The fixture connects service
 * and client before each test, and the paging tests put in a client that answers with a series of
 * pages. Where arguments are refused, the count of recorded requests shows that nothing was sent.
 */
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorText.h"
#include "FakeHttpClient.h"
#include "PagedHttpClient.h"
#include "Trellick/SDK/IUserEntryElement.h"
#include "Trellick/SDK/IUserRoleElement.h"
#include "Trellick/SDK/IUserNoteItemElement.h"
#include "WebService/WebService.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// Ends in a slash while the URL in the settings does not, so the service has to supply the slash
// between its base URL and the path.
const std::string Base = "http://127.0.0.1:9/api/";
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string AtomContentType = "application/atom+xml; charset=utf-8";

// Builds one page of a member list as Atom text. Names go in unescaped, so they must not contain
// XML markup characters.
std::string UserFeed(const std::vector<std::string>& users, bool hasNext)
{
    std::string feed = "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>members</title>";
    // Only the presence of this link matters. Its address is never requested: the paging test
    // expects the second request at Base with page=2.
    if (hasNext)
        feed += "<link rel=\"next\" href=\"http://elsewhere/never\"/>";
    for (const std::string& user : users)
        feed += "<entry><title>" + user + "</title><id>urn:" + user +
                "</id><content type=\"xhtml\"><div class=\"vcard\"><div class=\"fn\">" + user +
                "</div></div></content></entry>";
    return feed + "</feed>";
}

// The titles of a user list.
std::vector<std::string> Titles(IDataElementList* pList)
{
    std::vector<std::string> titles;
    for (int i = 0; i < pList->GetElementCount(); ++i)
    {
        ComPtr<IUserEntryElement> pEntry;
        pList->GetElement(i)->QueryInterface(IID_IUserEntryElement, reinterpret_cast<void**>(&pEntry));
        // The placeholder makes a wrong element type show up as a readable mismatch in the
        // comparison and avoids a call through a null pointer.
        titles.push_back(pEntry ? pEntry->GetTitle() : "<not a user entry>");
    }
    return titles;
}

// The user operations against a client whose replies the test sets.
class UserOperationTest : public ::testing::Test
{
protected:
    // Tests start with settings and client in place; those that need a service without them create
    // a WebService of their own.
    UserOperationTest() : m_pService(new WebService()), m_pClient(new FakeHttpClient())
    {
        UseClient(m_pClient);
    }

    // Can be called again to swap the client. m_pClient and LastSent() then still refer to the
    // first one, so a test that swaps must read the requests from its own client.
    void UseClient(FakeHttpClient* pClient)
    {
        NetworkSettings settings;
        settings.url = "http://127.0.0.1:9/api";
        // The angle brackets make escaping visible: the author name in a posted entry must read
        // admin&lt;1&gt;.
        settings.userId = "admin<1>";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(pClient);
    }

    ComPtr<IUserVCardElement> NewVCard(const char* userId, const char* company = "")
    {
        ComPtr<IUserVCardElement> pVCard;
        EXPECT_EQ(S_OK, m_pService->CreateUserVCard(&pVCard));
        pVCard->SetUserID(userId);
        pVCard->SetCompany(company);
        return pVCard;
    }

    // Needs at least one recorded request, since back() on an empty list is undefined. Fetch it
    // again after a further call, which may add to the list.
    const FakeHttpClient::SentRequest& LastSent() const { return m_pClient->Sent().back(); }

    ComPtr<WebService> m_pService;
    ComPtr<FakeHttpClient> m_pClient;
};

TEST_F(UserOperationTest, UserListPathCarriesCompanyPageAndRecordCount)
{
    // A null or empty company becomes my_company, a page below 1 starts at page 1, and a record
    // count of 0 or less becomes 20. 999 is the largest count accepted, as the next test refuses
    // 1000. In the last case the slashes turn into %2F, so the dots between them stay inside one
    // path segment.
    const struct
    {
        const char* company;
        int page;
        int maxRecord;
        const char* path;
    } cases[] = {
        {nullptr, 0, 0, "rest/users/my_company/members/atom?page=1&maxrecord=20"},
        {"", -3, -5, "rest/users/my_company/members/atom?page=1&maxrecord=20"},
        {"acme", 2, 999, "rest/users/acme/members/atom?page=2&maxrecord=999"},
        {"a b/../c?x", 7, 1, "rest/users/a%20b%2F..%2Fc%3Fx/members/atom?page=7&maxrecord=1"},
    };
    for (const auto& c : cases)
    {
        // A next link on a given page is not followed.
        m_pClient->Reply(200, "OK", UserFeed({"alice"}, c.page > 0));
        // The cases share one client, so the count before the call is also the index of the
        // request it adds.
        const size_t before = m_pClient->Sent().size();
        ComPtr<IDataElementList> pList;
        ASSERT_EQ(S_OK, m_pService->GetUserList(c.company, c.page, c.maxRecord, &pList, nullptr)) << c.path;
        ASSERT_EQ(before + 1, m_pClient->Sent().size()) << c.path;
        EXPECT_EQ(Base + c.path, m_pClient->Sent()[before].url);
        EXPECT_EQ(HttpRequestType::GET, m_pClient->Sent()[before].type);
        // Page and record count are part of the URL itself and must not be passed a second time as
        // parameters.
        EXPECT_TRUE(m_pClient->Sent()[before].queryParams.empty());
        EXPECT_EQ(0, m_pClient->Sent()[before].timeout);
        EXPECT_EQ(DataElementType::UserEntryList, pList->GetElementType());
        EXPECT_EQ(nullptr, pList->GetParentElement());
    }
}

TEST_F(UserOperationTest, UserListArgumentChecks)
{
    ComPtr<IDataElementList> pList;
    EXPECT_EQ(E_INVALIDARG, m_pService->GetUserList(nullptr, 1, 1000, nullptr, nullptr))
        << "the record count is checked before the out pointer";
    EXPECT_EQ(E_POINTER, m_pService->GetUserList(nullptr, 1, 999, nullptr, nullptr));
    EXPECT_TRUE(m_pClient->Sent().empty());

    // With no client set, the same bad arguments give AFW_E_NOT_OPEN. The order of the checks is
    // thus client, record count, out pointer.
    ComPtr<WebService> pUnset(new WebService());
    EXPECT_EQ(AFW_E_NOT_OPEN, pUnset->GetUserList(nullptr, 1, 1000, nullptr, nullptr));
}

TEST_F(UserOperationTest, AllPagesAreReadUntilOneHasNoNextLink)
{
    // The replies are handed out in order. The second is not XML, yet it counts as a page with no
    // entries and no next link: the call succeeds with a and b, and the third reply is never asked
    // for.
    ComPtr<PagedHttpClient> pPaged(new PagedHttpClient({{200, UserFeed({"a", "b"}, true)},
                                                        {200, "not xml <<"},
                                                        {200, UserFeed({"never"}, false)}}));
    UseClient(pPaged);
    ComPtr<IDataElementList> pList;
    ASSERT_EQ(S_OK, m_pService->GetUserList("acme", 0, 5, &pList, nullptr));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Titles(pList));
    ASSERT_EQ(2u, pPaged->Sent().size());
    EXPECT_EQ(Base + "rest/users/acme/members/atom?page=2&maxrecord=5", pPaged->Sent()[1].url);

    // Entries that do not read are skipped; the others are kept.
    std::string mixed = UserFeed({"x"}, false);
    // Puts two bad entries ahead of the good one, the first with plain text where a vCard belongs,
    // the second empty. Only x may remain, which shows that reading goes on after a bad entry.
    mixed.insert(mixed.find("<entry>"), "<entry><title>rejected</title><content type=\"text\">t</content></entry>"
                                        "<entry/>");
    pPaged = new PagedHttpClient({{200, mixed}});
    UseClient(pPaged);
    pList.Reset();
    ASSERT_EQ(S_OK, m_pService->GetUserList(nullptr, 0, 0, &pList, nullptr));
    EXPECT_EQ((std::vector<std::string>{"x"}), Titles(pList));
}

TEST_F(UserOperationTest, FailedPageFailsTheListWithAnErrorObject)
{
    // The first page is good and the second fails, so the member already read is dropped with the
    // whole list. Two requests in the end show that reading stops at the failure.
    ComPtr<PagedHttpClient> pPaged(new PagedHttpClient(
        {{200, UserFeed({"a"}, true)}, {404, ""}, {200, UserFeed({"c"}, false)}}));
    UseClient(pPaged);
    // A marker that tells an untouched out pointer from one set to null. It points to no object,
    // so it is held in a plain pointer that will not try to release it.
    IDataElementList* pList = reinterpret_cast<IDataElementList*>(0x1);
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, m_pService->GetUserList(nullptr, 0, 0, &pList, &pError));
    EXPECT_EQ(reinterpret_cast<IDataElementList*>(0x1), pList) << "no list is handed out";
    EXPECT_EQ("[0x80004005] HTTP Response : 404 Server Error", ErrorText::Error(pError));
    EXPECT_EQ("WebService::GetUserList()", ErrorText::Source(pError));
    EXPECT_EQ(2u, pPaged->Sent().size());
}

TEST_F(UserOperationTest, NewUserIsPostedAsAnAtomEntry)
{
    ComPtr<IUserVCardElement> pVCard = NewVCard("alice", "acme");
    pVCard->SetFamilyName("Smith");
    // 540 minutes divided by 60 is 9 hours, written as +09:00 in the tz element below.
    pVCard->SetTimeZone(540);
    for (UserRoleType role : {UserRoleType::MCC, UserRoleType::BCCPlus})
    {
        ComPtr<IUserRoleElement> pRole;
        pVCard->GetRoleList()->InsertElement(-1, IID_IUserRoleElement, reinterpret_cast<void**>(&pRole));
        pRole->SetRole(role);
    }
    m_pClient->Reply(201, "Created");
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, m_pService->CreateNewUser(pVCard, &pError));
    EXPECT_FALSE(pError) << "a success leaves the error pointer alone";

    const FakeHttpClient::SentRequest& sent = LastSent();
    EXPECT_EQ(HttpRequestType::POST, sent.type);
    EXPECT_EQ(Base + "rest/users/acme/members", sent.url);
    EXPECT_TRUE(sent.headers.empty());
    EXPECT_EQ(0, sent.timeout);
    // The time stamp differs from run to run, so the body is checked in two steps: first the
    // stamp's form, then the whole text with the stamp replaced by an empty element.
    const std::regex stamp("<updated>[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}</updated>");
    EXPECT_TRUE(std::regex_search(sent.body, stamp)) << sent.body;
    // The company shows up in the URL only, not in the entry. Note and language were not set but
    // still appear as empty elements, and the two roles are joined by a comma.
    EXPECT_EQ(Declaration +
                  "<entry xmlns=\"http://www.w3.org/2005/Atom\"><title>alice</title><id>zephrantcreateuser</id>"
                  "<author><name>admin&lt;1&gt;</name></author><updated/>"
                  "<content type=\"xhtml\"><div class=\"vcard\"><div class=\"fn\">alice</div>"
                  "<div class=\"n\"><div class=\"family-name\">Smith</div></div><div class=\"role\">MCC,BCC+</div>"
                  "<div class=\"note\"/><div class=\"tz\">+09:00</div><div class=\"lang\"/></div></content></entry>",
              std::regex_replace(sent.body, stamp, "<updated/>"));

    // An empty or absent company is the default one.
    pVCard->SetCompany("");
    // The 201 reply set above stays in force for later calls until another is set, so this one
    // succeeds as well.
    ASSERT_EQ(S_OK, m_pService->CreateNewUser(pVCard, nullptr));
    EXPECT_EQ(Base + "rest/users/my_company/members", LastSent().url);
}

TEST_F(UserOperationTest, NewUserWithoutIdIsNeverSent)
{
    ComPtr<IUserVCardElement> pVCard = NewVCard("");
    ComPtr<appfw::IErrorInfo> pError;
    // Here the missing ID is noticed while the XML is built, which gives E_FAIL with an error
    // object. The update below refuses the same vCard with E_INVALIDARG.
    EXPECT_EQ(E_FAIL, m_pService->CreateNewUser(pVCard, &pError));
    EXPECT_TRUE(m_pClient->Sent().empty());
    EXPECT_EQ("[0x80004005] Failed to create request xml data.", ErrorText::Error(pError));
    EXPECT_EQ("WebService::CreateNewUser()", ErrorText::Source(pError));

    EXPECT_EQ(E_INVALIDARG, m_pService->UpdateUserInfo(pVCard, nullptr));
    EXPECT_TRUE(m_pClient->Sent().empty());
}

TEST_F(UserOperationTest, UserUpdateIsPutToTheMember)
{
    ComPtr<IUserVCardElement> pVCard = NewVCard("bob");
    m_pClient->Reply(204, "No Content");
    ASSERT_EQ(S_OK, m_pService->UpdateUserInfo(pVCard, nullptr));
    EXPECT_EQ(HttpRequestType::PUT, LastSent().type);
    EXPECT_EQ(Base + "rest/users/my_company/members/bob", LastSent().url);
    // Unlike the create request, which has no headers of its own, the update must name its content
    // type.
    ASSERT_EQ(1u, LastSent().headers.size());
    EXPECT_EQ("Content-Type", LastSent().headers[0].first);
    EXPECT_EQ(AtomContentType, LastSent().headers[0].second);
    EXPECT_NE(std::string::npos, LastSent().body.find("<title>bob</title><id>zephrantcreateuser</id>"));

    // The user id is one path segment whatever it holds.
    pVCard = NewVCard("../x y?", "a/b");
    ASSERT_EQ(S_OK, m_pService->UpdateUserInfo(pVCard, nullptr));
    EXPECT_EQ(Base + "rest/users/a%2Fb/members/..%2Fx%20y%3F", LastSent().url);
}

TEST_F(UserOperationTest, PasswordChangeSendsTheEscapedPassword)
{
    // In element text <, > and & are escaped while both kinds of quote stay as they are. An empty
    // password is not refused but sent as an empty element.
    const struct
    {
        const char* password;
        const char* div;
    } cases[] = {
        {"s3cret", "<div class=\"password\">s3cret</div>"},
        {"a<b&c>\"d'", "<div class=\"password\">a&lt;b&amp;c&gt;\"d'</div>"},
        {"", "<div class=\"password\"/>"},
    };
    for (const auto& c : cases)
    {
        m_pClient->Reply(200, "OK");
        ASSERT_EQ(S_OK, m_pService->ChangeUserPassword("alice", c.password, "acme", nullptr)) << c.password;
        EXPECT_EQ(HttpRequestType::PUT, LastSent().type);
        // The password path ends in a slash, which the member path does not.
        EXPECT_EQ(Base + "rest/users/acme/members/alice/password/", LastSent().url);
        ASSERT_EQ(1u, LastSent().headers.size());
        EXPECT_EQ(AtomContentType, LastSent().headers[0].second);
        EXPECT_EQ(Declaration + "<body xmlns=\"http://www.w3.org/2005/Atom\">" + c.div + "</body>", LastSent().body);
    }
    // A null password or user gives E_POINTER and an empty user E_INVALIDARG. The count of 3 below
    // comes from the table alone, so none of these calls sent a request.
    EXPECT_EQ(E_POINTER, m_pService->ChangeUserPassword("alice", nullptr, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->ChangeUserPassword(nullptr, "p", nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pService->ChangeUserPassword("", "p", nullptr, nullptr));
    EXPECT_EQ(3u, m_pClient->Sent().size());
}

TEST_F(UserOperationTest, DeleteRemovesTheMember)
{
    // No reply is set, so this relies on the fake client answering with success by default. The
    // null company becomes my_company.
    ASSERT_EQ(S_OK, m_pService->DeleteUser("alice", nullptr, nullptr));
    EXPECT_EQ(HttpRequestType::DELETE, LastSent().type);
    EXPECT_EQ(Base + "rest/users/my_company/members/alice", LastSent().url);
    EXPECT_TRUE(LastSent().headers.empty());
    EXPECT_TRUE(LastSent().body.empty());

    EXPECT_EQ(E_POINTER, m_pService->DeleteUser(nullptr, "acme", nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pService->DeleteUser("", "acme", nullptr));
    EXPECT_EQ(1u, m_pClient->Sent().size());
}

TEST_F(UserOperationTest, FailuresBecomeCodesAndErrorObjects)
{
    ComPtr<IUserVCardElement> pVCard = NewVCard("bob");
    // Each entry makes one valid call, so the results below depend only on the reply or on the
    // missing client. The name is also used to build the expected error source, such as
    // WebService::DeleteUser(), and must match the method. Two of the lambdas hold pVCard by
    // reference, so it has to outlive the table.
    const struct
    {
        const char* operation;
        std::function<HRESULT(WebService*, appfw::IErrorInfo**)> call;
    } operations[] = {
        {"GetUserList",
         [](WebService* s, appfw::IErrorInfo** e) {
             ComPtr<IDataElementList> pList;
             return s->GetUserList(nullptr, 1, 0, &pList, e);
         }},
        {"CreateNewUser", [&](WebService* s, appfw::IErrorInfo** e) { return s->CreateNewUser(pVCard, e); }},
        {"UpdateUserInfo", [&](WebService* s, appfw::IErrorInfo** e) { return s->UpdateUserInfo(pVCard, e); }},
        {"ChangeUserPassword",
         [](WebService* s, appfw::IErrorInfo** e) { return s->ChangeUserPassword("bob", "p", nullptr, e); }},
        {"DeleteUser", [](WebService* s, appfw::IErrorInfo** e) { return s->DeleteUser("bob", nullptr, e); }},
    };
    for (const auto& op : operations)
    {
        // 300 lies just above the 2xx range and must already count as a failure.
        m_pClient->Reply(300, "Multiple Choices");
        ComPtr<appfw::IErrorInfo> pError;
        EXPECT_EQ(E_FAIL, op.call(m_pService, &pError)) << op.operation;
        EXPECT_EQ("[0x80004005] HTTP Response : 300 Multiple Choices", ErrorText::Error(pError)) << op.operation;
        EXPECT_EQ(std::string("WebService::") + op.operation + "()", ErrorText::Source(pError));

        // When sending itself fails, the network code is returned unchanged, not turned into
        // E_FAIL. The message ends in the status 0 and an empty reason, hence the space at the end
        // of the expected text.
        m_pClient->Reply(0, "", "", appfw::net::AFW_NETWORK_E_TIMEOUT);
        pError.Reset();
        EXPECT_EQ(appfw::net::AFW_NETWORK_E_TIMEOUT, op.call(m_pService, &pError)) << op.operation;
        EXPECT_EQ(appfw::AppFrameworkException::FormatMessage("[0x%08X] Failed to send HTTP request. : 0 ",
                                                              static_cast<unsigned>(appfw::net::AFW_NETWORK_E_TIMEOUT)),
                  ErrorText::Error(pError))
            << op.operation;
        // The timeout reply is still in force. A caller that passes no error pointer must get the
        // same code.
        EXPECT_EQ(appfw::net::AFW_NETWORK_E_TIMEOUT, op.call(m_pService, nullptr)) << op.operation;

        ComPtr<WebService> pUnset(new WebService());
        pError.Reset();
        // A service without a client reports this by its code alone. The reset above matters, as a
        // leftover error would look like a new one.
        EXPECT_EQ(AFW_E_NOT_OPEN, op.call(pUnset, &pError)) << op.operation;
        EXPECT_FALSE(pError) << op.operation;
    }
}

TEST_F(UserOperationTest, VCardIsMadeWithoutClient)
{
    // Making a vCard needs neither settings nor client, so callers can fill one in before the
    // service is set up.
    ComPtr<WebService> pUnset(new WebService());
    EXPECT_EQ(E_POINTER, pUnset->CreateUserVCard(nullptr));
    ComPtr<IUserVCardElement> pVCard;
    ASSERT_EQ(S_OK, pUnset->CreateUserVCard(&pVCard));
    EXPECT_EQ(DataElementType::UserVCard, pVCard->GetElementType());
    EXPECT_EQ(nullptr, pVCard->GetParentElement());
    EXPECT_STREQ("", pVCard->GetUserID());
    EXPECT_EQ(AFW_E_NOT_OPEN, pUnset->CreateNewUser(nullptr, nullptr)) << "the client is checked first";
    // With a client set, the same null vCard gets past the first check and is refused as a pointer
    // error.
    EXPECT_EQ(E_POINTER, m_pService->CreateNewUser(nullptr, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->UpdateUserInfo(nullptr, nullptr));
}

} // namespace
