#include <atomic>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ErrorText.h"
#include "FakeHttpClient.h"
#include "WebService/RequestConventions.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;
using appfw::net::IHttpRequest;
using appfw::net::NetworkException;

namespace {

// A fake client that answers each request with the next of a list of replies.
class ScriptedHttpClient : public FakeHttpClient
{
public:
    struct Answer
    {
        int status;
        std::string reason;
        std::string body;
    };

    void Script(std::deque<Answer> answers) { m_answers = std::move(answers); }

    HRESULT SendRequest(IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse, int timeout) override
    {
        if (!m_answers.empty())
        {
            Reply(m_answers.front().status, m_answers.front().reason, m_answers.front().body);
            m_answers.pop_front();
        }
        return FakeHttpClient::SendRequest(pRequest, ppResponse, timeout);
    }

private:
    std::deque<Answer> m_answers;
};

// A feed page with one entry per title and, when next is set, a link to a next page.
std::string FeedPage(std::vector<std::string> titles, bool next)
{
    std::string page = "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>t</title>"
                       "<link rel=\"self\" href=\"http://x/feed\"/>";
    if (next)
        page += "<link rel=\"next\" href=\"http://elsewhere.example/never-requested\"/>";
    for (const std::string& title : titles)
        page += "<entry><title>" + title + "</title></entry>";
    return page + "</feed>";
}

class WebServiceFrameTest : public ::testing::Test
{
protected:
    WebServiceFrameTest() : m_pService(new WebService()), m_pClient(new ScriptedHttpClient())
    {
        NetworkSettings settings;
        settings.url = "http://127.0.0.1:9/";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(m_pClient);
    }

    // Reads the feed as an operation does; the titles of the entries, in order.
    std::vector<std::string> ReadTitles(int page)
    {
        std::vector<std::string> titles;
        const std::atomic<unsigned long long> noCancel{0};
        RequestConventions::ReadFeedPages(
            m_pClient, page, RequestStop(noCancel),
            [this](int current) {
                const std::string path = "/rest/users/" + RequestConventions::EncodePathSegment("my company") +
                                         "/things?page=" + std::to_string(current);
                return m_pService->NewRequest(HttpRequestType::GET, path.c_str());
            },
            [&titles](tinyxml2::XMLElement* pEntry) {
                const tinyxml2::XMLElement* pTitle = pEntry->FirstChildElement("title");
                if (pTitle != nullptr && pTitle->GetText() != nullptr)
                    titles.push_back(pTitle->GetText());
            });
        return titles;
    }

    std::vector<std::string> RequestedUrls() const
    {
        std::vector<std::string> urls;
        for (const auto& sent : m_pClient->Sent())
            urls.push_back(sent.url);
        return urls;
    }

    static std::string PageUrl(int page)
    {
        return "http://127.0.0.1:9/rest/users/my%20company/things?page=" + std::to_string(page);
    }

    ComPtr<WebService> m_pService;
    ComPtr<ScriptedHttpClient> m_pClient;
};

TEST(WebServiceFramePathTest, PathSegmentsArePercentEncoded)
{
    const struct
    {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"my_company", "my_company"},
        {"CAM-0042.a~b", "CAM-0042.a~b"},
        {"../../admin", "..%2F..%2Fadmin"},
        {"a b?c=d&e#f", "a%20b%3Fc%3Dd%26e%23f"},
        {"50%", "50%25"},
        {"Se\xC3\xA1n", "Se%C3%A1n"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.encoded, RequestConventions::EncodePathSegment(c.text)) << c.text;

    EXPECT_STREQ("my_company", RequestConventions::CompanyOrDefault(nullptr));
    EXPECT_STREQ("my_company", RequestConventions::CompanyOrDefault(""));
    EXPECT_STREQ("acme", RequestConventions::CompanyOrDefault("acme"));
}

TEST(WebServiceFrameXmlTest, BodyIsTheCompactDocumentWithoutTerminator)
{
    ComPtr<FakeHttpClient> pClient(new FakeHttpClient());
    ComPtr<IHttpRequest> pRequest;
    ASSERT_EQ(S_OK, pClient->CreateRequest(HttpRequestType::POST, &pRequest));

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* pRoot = RequestConventions::StartXmlDocument(document, "entry");
    pRoot->SetAttribute("xmlns", "http://www.w3.org/2005/Atom");
    pRoot->InsertNewChildElement("title")->SetText("a < b");
    pRoot->InsertNewChildElement("empty");
    RequestConventions::SetXmlContent(pRequest, document);
    ComPtr<appfw::net::IHttpResponse> pResponse;
    pClient->SendRequest(pRequest, &pResponse, 0);

    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><entry xmlns=\"http://www.w3.org/2005/Atom\">"
              "<title>a &lt; b</title><empty/></entry>",
              pClient->Sent().back().body);
}

TEST_F(WebServiceFrameTest, GivenPageIsTheOnlyOneRequested)
{
    m_pClient->Script({{200, "OK", FeedPage({"c1", "c2"}, true)}});
    EXPECT_EQ((std::vector<std::string>{"c1", "c2"}), ReadTitles(3));
    EXPECT_EQ((std::vector<std::string>{PageUrl(3)}), RequestedUrls());
    EXPECT_EQ(0, m_pClient->Sent().back().timeout);
}

TEST_F(WebServiceFrameTest, AllPagesAreReadWhileANextLinkIsThere)
{
    m_pClient->Script({{200, "OK", FeedPage({"a1", "a2"}, true)},
                       {200, "OK", FeedPage({}, true)},
                       {200, "OK", FeedPage({"c1"}, false)},
                       {200, "OK", FeedPage({"never"}, false)}});
    EXPECT_EQ((std::vector<std::string>{"a1", "a2", "c1"}), ReadTitles(0));
    EXPECT_EQ((std::vector<std::string>{PageUrl(1), PageUrl(2), PageUrl(3)}), RequestedUrls());
}

TEST_F(WebServiceFrameTest, PageThatIsNotAFeedEndsTheReadingQuietly)
{
    const std::string notAFeed[] = {"<feed><entry><title>x</title></feed>", "", "<!-- comment only -->"};
    for (const std::string& body : notAFeed)
    {
        m_pClient->Script({{200, "OK", FeedPage({"a1"}, true)}, {204, "No Content", body}});
        EXPECT_EQ((std::vector<std::string>{"a1"}), ReadTitles(-1)) << body;
    }
}

TEST_F(WebServiceFrameTest, FailedPageFailsTheWholeReadWithStatusAndReason)
{
    m_pClient->Script({{200, "OK", FeedPage({"a1"}, true)}, {500, "Internal Server Error", ""}});
    try
    {
        ReadTitles(0);
        FAIL() << "a failed page must fail the read";
    }
    catch (const NetworkException& failure)
    {
        EXPECT_EQ(E_FAIL, failure.GetCode());
        ComPtr<appfw::IErrorInfo> pError;
        EXPECT_EQ(E_FAIL, RequestConventions::ReportFailure(failure, "GetUserList", &pError));
        EXPECT_EQ("[0x80004005] HTTP Response : 500 Internal Server Error", ErrorText::Error(pError));
        EXPECT_EQ("WebService::GetUserList()", ErrorText::Source(pError));
    }
    EXPECT_EQ(2u, m_pClient->Sent().size());
}

TEST(WebServiceFrameTimeTest, TimeStampIsLocalTimeWithTheZoneOffset)
{
    const char* saved = std::getenv("TZ");
    const std::string previous = saved != nullptr ? saved : "";
    const struct
    {
        const char* zone;
        int offset;
        const char* suffix;
    } cases[] = {{"UTC0", 0, "+00:00"}, {"JST-9", 540, "+09:00"}, {"NST+3:30", -210, "-03:30"}};
    for (const auto& c : cases)
    {
        setenv("TZ", c.zone, 1);
        tzset();
        const std::time_t before = std::time(nullptr);
        const DateTimeOffset now = RequestConventions::CurrentDateTimeOffset();
        const std::time_t instant = before + 1; // at most a second later
        EXPECT_EQ(c.offset, now.offset) << c.zone;
        const std::string text = Util::ToDateTimeString(now);
        EXPECT_EQ(c.suffix, text.substr(19)) << text;

        // Back to UTC: the stamp minus its offset is the instant of the call.
        std::tm stamped = {};
        stamped.tm_year = now.year - 1900;
        stamped.tm_mon = now.month - 1;
        stamped.tm_mday = now.day;
        stamped.tm_hour = now.hour;
        stamped.tm_min = now.minute;
        stamped.tm_sec = now.second;
        const std::time_t asUtc = timegm(&stamped) - now.offset * 60;
        EXPECT_GE(asUtc, before) << text;
        EXPECT_LE(asUtc, instant) << text;
    }
    if (saved != nullptr)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
