/*
 * Checks how WebService writes and reads clip metadata, with a fake HTTP client in place of the
 * network. A test sets the reply with Reply(), calls SetClipMetadata or GetClipMetadata, then
 * looks at the result code, the record or the request that the fake kept in Sent(). Written bodies
 * are compared with the expected XML, down to the difference between a null and an empty text.
 * Reads start from hand-written bodies, including repeated, oversized and malformed input. Bad
 * arguments must be refused before a request goes out, and a failed read must leave a null out
 * pointer.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "FakeHttpClient.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "WebService/WebService.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// Starts every body expected from a write. Replies need not carry it: several bodies passed to
// Read have no declaration and are still parsed.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Reading and writing a clip's metadata against a client whose replies the
// test sets: the exact request, the reading of replies, every failure path.
class ClipMetadataOperationTest : public ::testing::Test
{
protected:
    ClipMetadataOperationTest() : m_pService(new WebService()), m_pClient(new FakeHttpClient())
    {
        NetworkSettings settings;
        // The base has no final slash; the service joins "/rest/clips_metadata/" and the clip
        // number to it. The fake answers the requests, so nothing has to listen at this port.
        settings.url = "http://127.0.0.1:9/api";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(m_pClient);
    }

    // Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A failure
    // is recorded and the test goes on with whatever pointer came back.
    ComPtr<IClipMetadata> NewRecord()
    {
        ComPtr<IClipMetadata> pRecord;
        EXPECT_EQ(S_OK, m_pService->CreateClipMetadata(&pRecord));
        return pRecord;
    }

    // The body that SetClipMetadata sends for the record.
    std::string PutBody(IClipMetadata* pRecord)
    {
        // The reply has to be set before the call that consumes it.
        m_pClient->Reply(200, "OK");
        EXPECT_EQ(S_OK, m_pService->SetClipMetadata(7, pRecord));
        // The log grows over a test, so the newest entry is the one just sent. The check for an
        // empty log avoids calling back() on nothing; the caller's comparison then fails on an
        // empty string instead.
        return m_pClient->Sent().empty() ? std::string() : m_pClient->Sent().back().body;
    }

    // The record that GetClipMetadata reads from a reply with this body.
    ComPtr<IClipMetadata> Read(const std::string& body)
    {
        m_pClient->Reply(200, "OK", body);
        ComPtr<IClipMetadata> pRecord;
        // The expectation covers odd bodies too: a caller of Read states that the body counts as a
        // successful read, even if the record stays empty.
        EXPECT_EQ(S_OK, m_pService->GetClipMetadata(7, &pRecord)) << body;
        return pRecord;
    }

    ComPtr<WebService> m_pService;
    // The same object that the service holds, kept here so that tests can set replies and inspect
    // requests.
    ComPtr<FakeHttpClient> m_pClient;
};

TEST_F(ClipMetadataOperationTest, FreshRecordIsSentAsScenarioWithEmptyNumbers)
{
    ComPtr<IClipMetadata> pRecord = NewRecord();
    m_pClient->Reply(200, "OK");
    // Clip number 0 is the lowest one accepted; -1 is refused without a request.
    ASSERT_EQ(S_OK, m_pService->SetClipMetadata(0, pRecord));

    ASSERT_EQ(1u, m_pClient->Sent().size());
    const FakeHttpClient::SentRequest& sent = m_pClient->Sent().back();
    EXPECT_EQ(HttpRequestType::PUT, sent.type);
    EXPECT_EQ("http://127.0.0.1:9/api/rest/clips_metadata/0", sent.url);
    EXPECT_TRUE(sent.headers.empty());
    EXPECT_TRUE(sent.queryParams.empty());
    EXPECT_EQ(0, sent.timeout);
    // Scenario with its two number elements is written even for a fresh record, whose numbers are
    // 0; 0 becomes an empty element, not the digit. The other groups appear only once they hold a
    // text that is not null. The final dot belongs to the element names.
    EXPECT_EQ(Declaration +
                  "<entry><ClipMetadata><Scenario><SceneNo./><TakeNo./></Scenario></ClipMetadata></entry>",
              sent.body);
}

TEST_F(ClipMetadataOperationTest, PresentValuesAreWrittenInTheirGroups)
{
    const struct
    {
        const char* name;
        std::function<void(IClipMetadata*)> set;
        // Only the inner part; the loop below adds the declaration and the entry and ClipMetadata
        // wrappers.
        const char* clipMetadata; // expected content of "ClipMetadata"
    } cases[] = {
        {"all thirteen",
         [](IClipMetadata* r) {
             r->SetUserClipName("Name");
             r->SetCreator("Cre");
             r->SetShooter("Sho");
             r->SetPlaceName("Place");
             r->SetAltitude("12.5");
             r->SetLongitude("139.7");
             r->SetLatitude("35.6");
             r->SetProgramName("Prog");
             // The largest 32-bit unsigned value. Passing it through a signed int on the way to
             // text would show up as -1.
             r->SetSceneNumber(4294967295u);
             r->SetTakeNumber(3);
             r->SetReporter("Rep");
             r->SetPurpose("Pur");
             r->SetObject("Obj");
         },
         "<UserClipName>Name</UserClipName><Access><Creator>Cre</Creator></Access>"
         "<Shoot><Shooter>Sho</Shooter><Location><PlaceName>Place</PlaceName><Altitude>12.5</Altitude>"
         "<Longitude>139.7</Longitude><Latitude>35.6</Latitude></Location></Shoot>"
         "<Scenario><ProgramName>Prog</ProgramName><SceneNo.>4294967295</SceneNo.><TakeNo.>3</TakeNo.></Scenario>"
         "<News><Reporter>Rep</Reporter><Purpose>Pur</Purpose><Object>Obj</Object></News>"},
        {"latitude only", [](IClipMetadata* r) { r->SetLatitude("35.6"); },
         "<Shoot><Location><Latitude>35.6</Latitude></Location></Shoot>"
         "<Scenario><SceneNo./><TakeNo./></Scenario>"},
        {"shooter only", [](IClipMetadata* r) { r->SetShooter("S"); },
         "<Shoot><Shooter>S</Shooter></Shoot><Scenario><SceneNo./><TakeNo./></Scenario>"},
        {"empty texts are empty elements",
         [](IClipMetadata* r) {
             // An empty text is present, so its element and the group around it are written. Only
             // null leaves them out.
             r->SetUserClipName("");
             r->SetCreator("");
             r->SetObject("");
         },
         "<UserClipName/><Access><Creator/></Access><Scenario><SceneNo./><TakeNo./></Scenario>"
         "<News><Object/></News>"},
        {"a text set back to null is left out",
         [](IClipMetadata* r) {
             // Clearing the only text of a group must remove the group as well: no empty News
             // element may remain.
             r->SetReporter("Rep");
             r->SetReporter(nullptr);
         },
         "<Scenario><SceneNo./><TakeNo./></Scenario>"},
        {"markup in texts is escaped",
         [](IClipMetadata* r) {
             // The quotes stay as they are, since they need no escaping in element text. The
             // bracket in the next text does: XML forbids a literal "]]>" in character data.
             r->SetUserClipName("<b>Tom & \"Jerry\"</b>");
             r->SetProgramName("Zoë's ]]> news");
         },
         "<UserClipName>&lt;b&gt;Tom &amp; \"Jerry\"&lt;/b&gt;</UserClipName>"
         "<Scenario><ProgramName>Zoë's ]]&gt; news</ProgramName><SceneNo./><TakeNo./></Scenario>"},
    };
    for (const auto& c : cases)
    {
        // A new record for each case, so that values set by one case cannot leak into the next.
        ComPtr<IClipMetadata> pRecord = NewRecord();
        c.set(pRecord);
        EXPECT_EQ(Declaration + "<entry><ClipMetadata>" + c.clipMetadata + "</ClipMetadata></entry>",
                  PutBody(pRecord))
            << c.name;
    }
}

TEST_F(ClipMetadataOperationTest, TextOverItsByteLimitIsRefusedAndNeverSent)
{
    const struct
    {
        const char* element;
        size_t limit;
        // A pointer to the setter lets one loop cover the eight limited texts. Altitude, longitude
        // and latitude have no limit and are not in the table.
        HRESULT (IClipMetadata::*set)(const char*);
    } cases[] = {
        {"UserClipName", 100, &IClipMetadata::SetUserClipName}, {"Creator", 30, &IClipMetadata::SetCreator},
        {"Shooter", 30, &IClipMetadata::SetShooter},            {"PlaceName", 100, &IClipMetadata::SetPlaceName},
        {"ProgramName", 100, &IClipMetadata::SetProgramName},   {"Reporter", 30, &IClipMetadata::SetReporter},
        {"Purpose", 100, &IClipMetadata::SetPurpose},           {"Object", 100, &IClipMetadata::SetObject},
    };
    for (const auto& c : cases)
    {
        ComPtr<IClipMetadata> pRecord = NewRecord();
        // One byte over, for example 31 for Creator.
        const std::string tooLong(c.limit + 1, 'x');
        EXPECT_EQ(E_INVALIDARG, (pRecord->*c.set)(tooLong.c_str())) << c.element;
        std::string body = PutBody(pRecord);
        // Looks for the bare name, so an empty element would be found too. The refused text must
        // leave the property absent, not empty.
        EXPECT_EQ(std::string::npos, body.find(c.element)) << body;

        // Two-byte letters: the limit counts bytes, not letters.
        std::string accented;
        // Every limit in the table is even, so the letters fill it exactly: for 30, 15 letters
        // make 30 bytes. One more gives 32 bytes in only 16 letters, which a check that counted
        // letters would let through.
        for (size_t i = 0; i < c.limit / 2; ++i)
            accented += "\xC3\xA9";
        ASSERT_EQ(S_OK, (pRecord->*c.set)(accented.c_str())) << c.element;
        EXPECT_EQ(E_INVALIDARG, (pRecord->*c.set)((accented + "\xC3\xA9").c_str())) << c.element;
        // Sent after the refusal above, so the body also proves that a refused text does not
        // disturb the value already stored.
        body = PutBody(pRecord);
        const std::string element = std::string("<") + c.element + ">" + accented + "</" + c.element + ">";
        EXPECT_NE(std::string::npos, body.find(element)) << body;
    }

    ComPtr<IClipMetadata> pRecord = NewRecord();
    // Ten times the highest limit in the table, to show that altitude is not cut or refused.
    const std::string longAltitude(1000, '9');
    ASSERT_EQ(S_OK, pRecord->SetAltitude(longAltitude.c_str()));
    EXPECT_NE(std::string::npos, PutBody(pRecord).find("<Altitude>" + longAltitude + "</Altitude>"));
}

TEST_F(ClipMetadataOperationTest, ReplyIsReadIntoANewRecord)
{
    // In a reply ClipMetadata is the root itself, whereas a written body wraps it in entry.
    ComPtr<IClipMetadata> pRecord = Read(
        "<?xml version=\"1.0\"?><ClipMetadata>"
        "<UserClipName>Evening &amp; News</UserClipName><UserClipName>second</UserClipName>"
        "<Access><Creator>Ingrid \xC3\x98stby</Creator></Access>"
        "<Shoot><Shooter>Sho</Shooter><Location><PlaceName>Harbour</PlaceName><Altitude>12.5</Altitude>"
        "<Longitude>139.7017</Longitude><Latitude>35.6581</Latitude></Location></Shoot>"
        "<Scenario><ProgramName> Evening News </ProgramName><SceneNo.> 12th</SceneNo.><TakeNo.>4294967295</TakeNo.>"
        "</Scenario><News><Reporter>Rep</Reporter><Purpose>Pur</Purpose><Object>Obj</Object></News>"
        "</ClipMetadata>");
    ASSERT_TRUE(pRecord);
    EXPECT_STREQ("Evening & News", pRecord->GetUserClipName()) << "only the first element of a name is read";
    EXPECT_STREQ("Ingrid \xC3\x98stby", pRecord->GetCreator());
    EXPECT_STREQ("Sho", pRecord->GetShooter());
    EXPECT_STREQ("Harbour", pRecord->GetPlaceName());
    EXPECT_STREQ("12.5", pRecord->GetAltitude());
    EXPECT_STREQ("139.7017", pRecord->GetLongitude());
    EXPECT_STREQ("35.6581", pRecord->GetLatitude());
    EXPECT_STREQ(" Evening News ", pRecord->GetProgramName()) << "whitespace is kept";
    // The element holds " 12th": leading space is skipped and reading stops at the first character
    // that is not a digit, which leaves 12.
    EXPECT_EQ(12u, pRecord->GetSceneNumber());
    EXPECT_EQ(4294967295u, pRecord->GetTakeNumber());
    EXPECT_STREQ("Rep", pRecord->GetReporter());
    EXPECT_STREQ("Pur", pRecord->GetPurpose());
    EXPECT_STREQ("Obj", pRecord->GetObject());

    const std::string requested = m_pClient->Sent().back().url;
    EXPECT_EQ("http://127.0.0.1:9/api/rest/clips_metadata/7", requested);
    EXPECT_EQ(HttpRequestType::GET, m_pClient->Sent().back().type);
    EXPECT_EQ(0, m_pClient->Sent().back().timeout);
}

TEST_F(ClipMetadataOperationTest, UnreadableValuesLeaveTheirPropertyAbsent)
{
    // One byte more than Creator may hold.
    const std::string creator31(31, 'c');
    ComPtr<IClipMetadata> pRecord =
        Read("<ClipMetadata><UserClipName/><Access><Creator>" + creator31 +
             "</Creator></Access><Shoot><Location><Altitude></Altitude></Location></Shoot>"
             "<Scenario><SceneNo.>letters</SceneNo.><TakeNo./></Scenario><News><Reporter>R</Reporter></News>"
             "</ClipMetadata>");
    ASSERT_TRUE(pRecord);
    // The same empty element is what a write produces for an empty text, so an empty text does not
    // survive a round trip: it comes back as null.
    EXPECT_EQ(nullptr, pRecord->GetUserClipName()) << "an element without text";
    EXPECT_EQ(nullptr, pRecord->GetCreator()) << "a text over the limit";
    EXPECT_EQ(nullptr, pRecord->GetAltitude());
    // Text without leading digits gives 0, the same as an empty element and a fresh record. A
    // caller cannot tell these cases apart.
    EXPECT_EQ(0u, pRecord->GetSceneNumber());
    EXPECT_EQ(0u, pRecord->GetTakeNumber());
    EXPECT_STREQ("R", pRecord->GetReporter()) << "the rest is read normally";

    // The first body has the shape of a written one, which is not accepted as a reply; the second
    // has no root element at all. Both still succeed with an empty record, unlike malformed XML,
    // which fails with E_FAIL.
    for (const char* body : {"<entry><ClipMetadata><UserClipName>x</UserClipName></ClipMetadata></entry>",
                             "<!-- nothing but a comment -->"})
    {
        pRecord = Read(body);
        ASSERT_TRUE(pRecord) << body;
        EXPECT_EQ(nullptr, pRecord->GetUserClipName()) << "another root gives an empty record: " << body;
    }
}

TEST_F(ClipMetadataOperationTest, ArgumentsAreCheckedBeforeAnythingIsSent)
{
    ComPtr<IClipMetadata> pRecord = NewRecord();
    // Starts out not null, so that the clearing can be seen. It is a plain copy that owns nothing;
    // pRecord keeps the record alive when the copy is overwritten.
    IClipMetadata* pOut = pRecord.Get();
    EXPECT_EQ(E_INVALIDARG, m_pService->GetClipMetadata(-1, &pOut));
    EXPECT_EQ(nullptr, pOut) << "the out pointer is cleared";
    // With both arguments wrong the clip number wins: E_INVALIDARG, not E_POINTER. SetClipMetadata
    // keeps the same order below.
    EXPECT_EQ(E_INVALIDARG, m_pService->GetClipMetadata(-1, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->GetClipMetadata(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, m_pService->SetClipMetadata(-1, pRecord));
    EXPECT_EQ(E_INVALIDARG, m_pService->SetClipMetadata(-1, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->SetClipMetadata(0, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->CreateClipMetadata(nullptr));
    // One look at the log at the end covers all the calls above.
    EXPECT_TRUE(m_pClient->Sent().empty());

    ComPtr<WebService> pWithoutClient(new WebService());
    // Set again because the refused call above cleared it.
    pOut = pRecord.Get();
    EXPECT_EQ(AFW_E_NOT_OPEN, pWithoutClient->GetClipMetadata(0, &pOut));
    EXPECT_EQ(nullptr, pOut);
    EXPECT_EQ(AFW_E_NOT_OPEN, pWithoutClient->SetClipMetadata(0, pRecord));
    ComPtr<IClipMetadata> pCreated;
    EXPECT_EQ(S_OK, pWithoutClient->CreateClipMetadata(&pCreated)) << "creating a record needs no client";
    ASSERT_TRUE(pCreated);
    EXPECT_EQ(nullptr, pCreated->GetUserClipName());
    EXPECT_EQ(0u, pCreated->GetSceneNumber());
}

TEST_F(ClipMetadataOperationTest, FailuresAreReturnedAsCodesOnly)
{
    const HRESULT refused = appfw::net::AFW_NETWORK_E_CONTENT_NOT_FOUND;
    const struct
    {
        int status;
        const char* reason;
        const char* body;
        // What the fake returns for the sending itself. A failure here reaches the caller
        // unchanged; with S_OK the status decides.
        HRESULT sendResult;
        HRESULT get;
        // Differs from get where the status is 2xx but the body is missing or malformed: a write
        // does not depend on the reply's body. The rows with 199, 299 and 300 mark the edges of
        // the accepted range, and a well-formed body does not rescue a status outside it.
        HRESULT set;
    } cases[] = {
        {204, "No Content", "", S_OK, E_FAIL, S_OK}, // a 2xx without body is no record
        {299, "", "", S_OK, E_FAIL, S_OK},
        {199, "", "<ClipMetadata/>", S_OK, E_FAIL, E_FAIL},
        {300, "Multiple Choices", "<ClipMetadata/>", S_OK, E_FAIL, E_FAIL},
        {500, "Internal Server Error", "<ClipMetadata/>", S_OK, E_FAIL, E_FAIL},
        {404, "Not Found", "", refused, refused, refused}, // the client's mapped code
        {0, "", "", appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT, appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT,
         appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT},
        {200, "OK", "<ClipMetadata><unclosed></ClipMetadata>", S_OK, E_FAIL, S_OK},
        {200, "OK", "not xml", S_OK, E_FAIL, S_OK},
    };
    ComPtr<IClipMetadata> pRecord = NewRecord();
    for (const auto& c : cases)
    {
        // Set once for both calls below; the reply stays in force until the next Reply().
        m_pClient->Reply(c.status, c.reason, c.body, c.sendResult);
        IClipMetadata* pOut = pRecord.Get();
        EXPECT_EQ(c.get, m_pService->GetClipMetadata(3, &pOut)) << c.status << " " << c.body;
        EXPECT_EQ(nullptr, pOut) << "no record after a failure";
        EXPECT_EQ(c.set, m_pService->SetClipMetadata(3, pRecord)) << c.status;
    }
}

} // namespace
