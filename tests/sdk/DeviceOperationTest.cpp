/*
 * Checks the device calls of WebService against fake HTTP clients, from the arguments of a call to
 * the request that goes out and from the scripted answer to the elements, result code and error
 * object that come back. The fixture's tests share one fake client with the service: Reply sets
 * the answer, the call runs, and Last() gives the request to compare. The user device list reads
 * several pages in one call, so its tests script a whole sequence of answers instead. A service
 * built without a client, and a client that refuses to create requests, show in which order
 * arguments, client and request creation are checked.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "ErrorText.h"
#include "FakeHttpClient.h"
#include "PagedHttpClient.h"
#include "Trellick/SDK/DeviceRegistInfo.h"
#include "Trellick/SDK/IDeviceEntryElement.h"
#include "Trellick/SDK/IEquipmentDetailElement.h"
#include "Trellick/SDK/IUserDeviceElement.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// Ends in a slash while the expected paths start with "rest/", so plain concatenation gives the
// full URL.
constexpr const char* kBase = "http://127.0.0.1:9/";

// Applies the settings in both cases but sets a client only when one is given. Passing nullptr is
// how the tests reach AFW_E_NOT_OPEN.
ComPtr<WebService> NewService(appfw::net::IHttpClient* pClient)
{
    ComPtr<WebService> pService(new WebService());
    NetworkSettings settings;
    settings.url = kBase;
    // The space is deliberate test data: the id must appear as "login%20user" in a path and
    // unchanged as the author name in a registration body.
    settings.userId = "login user";
    settings.password = "secret";
    pService->SetNetworkSettings(settings);
    if (pClient != nullptr)
        pService->SetHttpClient(pClient);
    return pService;
}

// Builds one feed entry whose id follows from its title: "one" gives "id-one". Both arguments go
// in unescaped, so they must already be valid XML, and equipment has to be a complete element
// because it is placed directly inside content.
std::string DeviceEntry(const std::string& title, const std::string& equipment)
{
    return "<entry><title>" + title + "</title><id>id-" + title +
           "</id><updated>2024-05-01T09:30:00+09:00</updated>"
           "<author><name>bob</name><uri>u</uri></author><content>" +
           equipment + "<type>camcorder</type></content></entry>";
}

// Wraps entries in a feed that carries one "self" link, plus a "next" link when next is true. The
// next link names a different host, so a service that followed the href instead of counting pages
// would show up in the recorded URLs.
std::string Feed(const std::string& entries, bool next = false)
{
    return std::string("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>cams</title><id>feed-id</id>"
                       "<author><name>owner</name><uri>owner-uri</uri></author>"
                       "<updated>2024-06-02T10:00:00+00:00</updated><link rel=\"self\" href=\"s\"/>") +
           (next ? "<link rel=\"next\" href=\"http://elsewhere.example/n\"/>" : "") + entries + "</feed>";
}

// The client must be declared before the service, because members are initialised in declaration
// order and the service is built from the client. Both pointers lead to the same fake, so what the
// service sends can be read through m_pClient.
class DeviceOperationTest : public ::testing::Test
{
protected:
    DeviceOperationTest() : m_pClient(new FakeHttpClient()), m_pService(NewService(m_pClient)) {}

    // Needs at least one recorded request, since back() on an empty sequence is undefined. Call it
    // after the service call it is meant to examine.
    const FakeHttpClient::SentRequest& Last() const { return m_pClient->Sent().back(); }

    ComPtr<FakeHttpClient> m_pClient;
    ComPtr<WebService> m_pService;
};

} // namespace

TEST_F(DeviceOperationTest, DeviceListPathCarriesOnlyTheExactOptions)
{
    // Each row pairs arguments with the whole expected path. A null or empty company becomes
    // "my_company", and pages -3 and 0 become 1. Options match by exact spelling: "True", "TRUE",
    // "Pending" and "offline" are dropped without an error, as are item counts of 0 and -1. The
    // fourth row fixes the order in which the options are appended.
    const struct
    {
        const char* company;
        int page;
        const char* detail;
        const char* order;
        int items;
        const char* freeze;
        const char* type;
        const char* status;
        const char* networkId;
        const char* path;
    } cases[] = {
        {nullptr, -3, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, "rest/users/my_company/camcorders/atom?page=1"},
        {"acme", 0, "true", "", 20, "", nullptr, "", "", "rest/users/acme/camcorders/atom?page=1&detail=true&itemsperpage=20"},
        {"", 7, "True", "offline", -1, "TRUE", "", "Pending", nullptr, "rest/users/my_company/camcorders/atom?page=7"},
        {"acme", 2, "true", "online", 50, "true", "PXW", "pending", "N1",
         "rest/users/acme/camcorders/atom?page=2&detail=true&order=online&itemsperpage=50&freezecheck=true"
         "&type=PXW&status=pending&network_id=N1"},
        // Names and free texts cannot leave their place in the path.
        {"a/../b", 1, nullptr, nullptr, 0, nullptr, "x&admin=1", nullptr, "n#1",
         "rest/users/a%2F..%2Fb/camcorders/atom?page=1&type=x%26admin%3D1&network_id=n%231"},
    };
    for (const auto& c : cases)
    {
        // A feed without entries is enough here, as only the request matters. It still produces a
        // list object, which is why the count at the end of the loop can be read.
        m_pClient->Reply(200, "OK", Feed(""));
        ComPtr<IDataElementList> pList;
        ASSERT_EQ(S_OK, m_pService->GetDeviceList(c.company, c.page, c.detail, c.order, c.items, c.freeze, c.type,
                                                  c.status, c.networkId, &pList, nullptr));
        // Comparing the complete URL catches a surplus option as well as a missing one.
        EXPECT_EQ(std::string(kBase) + c.path, Last().url);
        EXPECT_EQ(HttpRequestType::GET, Last().type);
        EXPECT_EQ(0, Last().timeout);
        EXPECT_EQ(0u, pList->GetElementCount());
    }
}

// Four entries go in and three come out. The entry titled "bad", with plain text for content, is
// skipped without failing the call, and the others keep their order.
TEST_F(DeviceOperationTest, DeviceListReadsOnePageOfReadableEntries)
{
    // The summary names a user but no version, which matters for the null summary expected below.
    const std::string withStatus = "<quorequipment><name>cam1</name><serial>S1</serial><firmware>f</firmware>"
                                   "<status><update>2024-05-01T09:30:00+09:00</update>"
                                   "<summary><user>alice</user></summary></status></quorequipment>";
    // This status has neither an update time nor a summary version, to show that such gaps cost
    // the summary but not the status itself.
    const std::string summaryWithoutVersion = "<quorequipment><serial>S3</serial><status>"
                                              "<summary><user>x</user></summary></status></quorequipment>";
    m_pClient->Reply(200, "OK",
                     Feed(DeviceEntry("one", withStatus) + "<entry><title>bad</title><content>text</content></entry>" +
                              DeviceEntry("three", "<quorequipment><serial>S2</serial></quorequipment>") +
                              DeviceEntry("four", summaryWithoutVersion),
                          true));
    ComPtr<IDataElementList> pList;
    ASSERT_EQ(S_OK, m_pService->GetDeviceList("acme", 7, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                              &pList, nullptr));
    // The feed has a next link, yet a single request is sent: this call returns the page asked for
    // and leaves paging to the caller.
    EXPECT_EQ(1u, m_pClient->Sent().size());
    EXPECT_EQ(DataElementType::DeviceEntryList, pList->GetElementType());
    ASSERT_EQ(3u, pList->GetElementCount());

    ComPtr<IDeviceEntryElement> pFirst;
    ASSERT_EQ(S_OK, pList->GetElement(0)->QueryInterface(IID_IDeviceEntryElement, reinterpret_cast<void**>(&pFirst)));
    EXPECT_STREQ("one", pFirst->GetTitle());
    EXPECT_STREQ("id-one", pFirst->GetID());
    // The offset is in minutes: +09:00 is 9 * 60 = 540.
    EXPECT_EQ(540, pFirst->GetUpdated().offset);
    EXPECT_STREQ("u", pFirst->GetAuthor()->GetURI());
    IEquipmentElement* pEquipment = pFirst->GetDeviceContent()->GetEquipment();
    EXPECT_STREQ("cam1", pEquipment->GetName());
    EXPECT_STREQ("f", pEquipment->GetFirmware());
    ASSERT_NE(nullptr, pEquipment->GetStatus());
    // A summary lacking its version is dropped as a whole, so the user "alice" is not available
    // either. Callers have to check GetSummary() for null.
    EXPECT_EQ(nullptr, pEquipment->GetStatus()->GetSummary()) << "the summary had no version";

    ComPtr<IDeviceEntryElement> pSecond;
    pList->GetElement(1)->QueryInterface(IID_IDeviceEntryElement, reinterpret_cast<void**>(&pSecond));
    EXPECT_STREQ("three", pSecond->GetTitle());
    // Without a status element in the XML there is no status object at all.
    EXPECT_EQ(nullptr, pSecond->GetDeviceContent()->GetEquipment()->GetStatus());

    ComPtr<IDeviceEntryElement> pThird;
    pList->GetElement(2)->QueryInterface(IID_IDeviceEntryElement, reinterpret_cast<void**>(&pThird));
    IEquipStatusElement* pStatus = pThird->GetDeviceContent()->GetEquipment()->GetStatus();
    // Once a status element exists, its streaming, device and ftp parts exist too, even though
    // this XML contains none of them. Only the summary can be null here.
    ASSERT_NE(nullptr, pStatus);
    EXPECT_EQ(nullptr, pStatus->GetSummary());
    EXPECT_NE(nullptr, pStatus->GetStreaming()->GetDevice());
    EXPECT_NE(nullptr, pStatus->GetFtp());
}

TEST_F(DeviceOperationTest, DeviceListFailuresLeaveTheOutPointer)
{
    // A marker address that is compared but never dereferenced. Starting from null would not
    // distinguish an untouched pointer from one that was set to null.
    IDataElementList* pUntouched = reinterpret_cast<IDataElementList*>(0x1);
    m_pClient->Reply(404, "Not Found");
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, m_pService->GetDeviceList(nullptr, 1, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                                &pUntouched, &pError));
    EXPECT_EQ(reinterpret_cast<IDataElementList*>(0x1), pUntouched);
    // E_FAIL is 0x80004005. The error text joins that code with the HTTP status and the reason
    // given to Reply.
    EXPECT_EQ("[0x80004005] HTTP Response : 404 Not Found", ErrorText::Error(pError));
    EXPECT_EQ("WebService::GetDeviceList()", ErrorText::Source(pError));

    // A 200 answer that cannot be parsed counts as an empty list, not as an error.
    // GetDeviceInformation treats the same kind of body as E_FAIL.
    m_pClient->Reply(200, "OK", "not xml");
    ComPtr<IDataElementList> pList;
    EXPECT_EQ(S_OK, m_pService->GetDeviceList(nullptr, 1, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                              &pList, nullptr));
    EXPECT_EQ(0u, pList->GetElementCount());

    // This call lacks both the client and the out pointer and answers AFW_E_NOT_OPEN, so the
    // client is checked first. With a client present, the same null pointer gives E_POINTER.
    ComPtr<WebService> pNoClient = NewService(nullptr);
    EXPECT_EQ(AFW_E_NOT_OPEN, pNoClient->GetDeviceList(nullptr, 1, nullptr, nullptr, 0, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->GetDeviceList(nullptr, 1, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr));
}

TEST_F(DeviceOperationTest, DeviceInformationReadsTheDescription)
{
    m_pClient->Reply(200, "OK",
                     "<quorequipment><version>1.2</version><firmware>f</firmware><serial>S 1</serial>"
                     "<status><streaming><device><intensity>i</intensity><bitrate_up>u</bitrate_up>"
                     "<bitrate_down>d</bitrate_down></device></streaming>"
                     "<ftp><remained_proxy>1</remained_proxy><remained_playlist>2</remained_playlist></ftp>"
                     "<properties><media_type>SxS</media_type></properties></status></quorequipment>");
    ComPtr<IEquipmentDetailElement> pDetail;
    // Only the exact text "true" asks for an answer without a body. "TRUE" is ignored, so the path
    // has no nobody option and the description is read into pDetail. The space in the serial is
    // escaped as %20.
    ASSERT_EQ(S_OK, m_pService->GetDeviceInformation("acme", "S 1", "TRUE", &pDetail, nullptr));
    EXPECT_EQ(std::string(kBase) + "rest/users/acme/camcorders/S%201", Last().url);
    EXPECT_STREQ("1.2", pDetail->GetVersion());
    EXPECT_STREQ("S 1", pDetail->GetSerial());
    IEquipStatusOnlineElement* pStatus = pDetail->GetStatus();
    ASSERT_NE(nullptr, pStatus);
    // The XML holds no summary, yet one is returned. This differs from the device list, where a
    // missing or incomplete summary is null.
    EXPECT_NE(nullptr, pStatus->GetSummary());
    EXPECT_STREQ("i", pStatus->GetStreaming()->GetDevice()->GetIntensity());
    EXPECT_STREQ("u", pStatus->GetStreaming()->GetDevice()->GetBitrateUp());
    EXPECT_STREQ("d", pStatus->GetStreaming()->GetDevice()->GetBitrateDown());
    EXPECT_STREQ("1", pStatus->GetFtp()->GetRemainedProxy());
    EXPECT_STREQ("2", pStatus->GetFtp()->GetRemainedPlayList());
    EXPECT_STREQ("SxS", pStatus->GetProperties()->GetMediaType());

    // The smallest description used here that still yields an element: a serial and nothing else.
    // Absent texts read as "", and status, streaming and device exist although the XML has no
    // status, whereas a list entry without one returns null.
    m_pClient->Reply(200, "OK", "<quorequipment><serial>S2</serial></quorequipment>");
    ComPtr<IEquipmentDetailElement> pBare;
    ASSERT_EQ(S_OK, m_pService->GetDeviceInformation(nullptr, "S2", nullptr, &pBare, nullptr));
    EXPECT_STREQ("", pBare->GetName());
    ASSERT_NE(nullptr, pBare->GetStatus());
    EXPECT_NE(nullptr, pBare->GetStatus()->GetStreaming()->GetDevice());
}

TEST_F(DeviceOperationTest, DeviceInformationOutcomes)
{
    // With nobody set, 200 and 204 both succeed and the body is not turned into an element, even
    // when it is a good one, as in the first row. Without it, XML with another root or without a
    // serial gives S_FALSE, while unparsable text or an empty 203 answer gives E_FAIL. No row
    // writes pDetail, so a caller must test for S_OK and for the pointer.
    const struct
    {
        int status;
        const char* body;
        const char* noBody;
        HRESULT expected;
    } cases[] = {
        {200, "<quorequipment><serial>S</serial></quorequipment>", "true", S_OK},
        {204, "", "true", S_OK},
        {200, "<equipment><serial>S</serial></equipment>", nullptr, S_FALSE},
        {200, "<quorequipment/>", nullptr, S_FALSE},
        {200, "plain text", nullptr, E_FAIL},
        {203, "", nullptr, E_FAIL},
        {404, "", "true", E_FAIL},
    };
    for (const auto& c : cases)
    {
        m_pClient->Reply(c.status, "Reason", c.body);
        IEquipmentDetailElement* pDetail = nullptr;
        ComPtr<appfw::IErrorInfo> pError;
        EXPECT_EQ(c.expected, m_pService->GetDeviceInformation("", "S", c.noBody, &pDetail, &pError)) << c.body;
        EXPECT_EQ(nullptr, pDetail) << c.body;
        // Among these rows only the 404 creates an error object. An unreadable 200 body also
        // returns E_FAIL but leaves pError null, so a caller cannot count on having an error text
        // after E_FAIL.
        EXPECT_EQ(c.status == 404, static_cast<bool>(pError)) << c.body;
        if (c.noBody != nullptr)
        {
            EXPECT_EQ(std::string(kBase) + "rest/users/my_company/camcorders/S/?nobody=true", Last().url);
        }
    }
    IEquipmentDetailElement* pDetail = nullptr;
    // The count is taken before the bad calls and compared after them, which proves that the null
    // checks return before anything is sent.
    const size_t sent = m_pClient->Sent().size();
    EXPECT_EQ(E_POINTER, m_pService->GetDeviceInformation(nullptr, nullptr, nullptr, &pDetail, nullptr));
    EXPECT_EQ(E_POINTER, m_pService->GetDeviceInformation(nullptr, "S", nullptr, nullptr, nullptr));
    EXPECT_EQ(sent, m_pClient->Sent().size());
}

TEST_F(DeviceOperationTest, RegistrationPostsTheEscapedEntry)
{
    DeviceRegistInfo device;
    device.networkId = "N<1>";
    device.serial = "S1";
    m_pClient->Reply(201, "Created");
    // An empty language is accepted and stays in the URL as a bare "errmsglang=". A null one is
    // rejected with E_POINTER, as the last line of this test shows.
    ASSERT_EQ(S_OK, m_pService->CreateNewDevice(device, "", nullptr));
    EXPECT_EQ(HttpRequestType::POST, Last().type);
    EXPECT_EQ(std::string(kBase) + "rest/users/my_company/camcorders/?errmsglang=", Last().url);
    ASSERT_EQ(1u, Last().headers.size());
    EXPECT_EQ("Content-Type", Last().headers[0].first);
    EXPECT_EQ("application/atom+xml; charset=utf-8", Last().headers[0].second);

    tinyxml2::XMLDocument document;
    // Parsing the body undoes the escaping, so the checks that follow compare real values. The raw
    // text is examined separately further down.
    ASSERT_EQ(tinyxml2::XML_SUCCESS, document.Parse(Last().body.c_str()));
    const tinyxml2::XMLElement* pEntry = document.RootElement();
    EXPECT_STREQ("http://www.w3.org/2005/Atom", pEntry->Attribute("xmlns"));
    // The entry title is filled from the network id, not from the device name.
    EXPECT_STREQ("N<1>", pEntry->FirstChildElement("title")->GetText());
    // No author name was set, so the login user id from the settings is used. The second device
    // below sets its own name, which then replaces it.
    EXPECT_STREQ("login user", pEntry->FirstChildElement("author")->FirstChildElement("name")->GetText());
    // The local time of the call with its offset: 2024-05-01T09:30:00+09:00.
    const std::string updated = pEntry->FirstChildElement("updated")->GetText();
    // Ten characters of date, the T, eight of time and six of offset make 25. That puts the T at
    // index 10 and the sign of the offset at index 19. The value itself changes with the clock, so
    // only its shape is checked.
    ASSERT_EQ(25u, updated.size()) << updated;
    EXPECT_EQ('T', updated[10]);
    EXPECT_TRUE(updated[19] == '+' || updated[19] == '-') << updated;
    const tinyxml2::XMLElement* pContent = pEntry->FirstChildElement("content");
    EXPECT_STREQ("text/xml", pContent->Attribute("type"));
    const tinyxml2::XMLElement* pEquipment = pContent->FirstChildElement("quorequipment");
    EXPECT_STREQ("1.0", pEquipment->Attribute("version"));
    // The action was left as DeviceRegistInfo sets it up, and that means registering.
    EXPECT_STREQ("register", pEquipment->Attribute("action"));
    std::vector<std::string> children;
    for (auto* p = pEquipment->FirstChildElement(); p != nullptr; p = p->NextSiblingElement())
        children.push_back(p->Name());
    // The unset name and type leave no empty elements behind, and network_id comes before serial.
    EXPECT_EQ((std::vector<std::string>{"network_id", "serial"}), children);
    // Looks at the unparsed text, because only there is it visible that the angle brackets were
    // escaped.
    EXPECT_NE(std::string::npos, Last().body.find("<title>N&lt;1&gt;</title>"));

    DeviceRegistInfo full;
    full.company = "acme";
    full.authorName = "carol";
    full.action = "unregister";
    full.deviceName = "A&B";
    full.deviceType = "PXW";
    m_pClient->Reply(409, "Conflict");
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, m_pService->CreateNewDevice(full, "en", &pError));
    EXPECT_EQ("WebService::CreateNewDevice()", ErrorText::Source(pError));
    EXPECT_EQ(std::string(kBase) + "rest/users/acme/camcorders/?errmsglang=en", Last().url);
    // An unset network id is still written, as an empty element, while the unset serial is left
    // out. The elements follow the order name, type, network_id.
    const std::string expected =
        "<content type=\"text/xml\"><quorequipment version=\"1.0\" action=\"unregister\"><name>A&amp;B</name>"
        "<type>PXW</type><network_id></network_id></quorequipment></content></entry>";
    EXPECT_NE(std::string::npos, Last().body.find(expected)) << Last().body;
    EXPECT_NE(std::string::npos, Last().body.find("<title></title><author><name>carol</name></author>")) << Last().body;
    // Position 0 means that the body starts with the XML declaration and that the entry follows it
    // without a line break.
    EXPECT_EQ(0u, Last().body.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><entry"));

    EXPECT_EQ(E_POINTER, m_pService->CreateNewDevice(full, nullptr, nullptr));
}

TEST_F(DeviceOperationTest, RemovalSendsOneDelete)
{
    m_pClient->Reply(200, "OK");
    // The slash inside the serial must become %2F, otherwise it would split the serial into two
    // path segments.
    ASSERT_EQ(S_OK, m_pService->DeleteDevice(nullptr, "S/1", nullptr));
    EXPECT_EQ(HttpRequestType::DELETE, Last().type);
    EXPECT_EQ(std::string(kBase) + "rest/users/my_company/camcorders/S%2F1", Last().url);
    EXPECT_TRUE(Last().body.empty());

    const size_t sent = m_pClient->Sent().size();
    // An empty serial and a null one have different codes, and neither reaches the client.
    EXPECT_EQ(E_INVALIDARG, m_pService->DeleteDevice(nullptr, "", nullptr));
    EXPECT_EQ(E_POINTER, m_pService->DeleteDevice(nullptr, nullptr, nullptr));
    EXPECT_EQ(sent, m_pClient->Sent().size());
    // The serial is null here as well, but the missing client is reported first.
    // SendCameraControlCommand checks in the opposite order.
    EXPECT_EQ(AFW_E_NOT_OPEN, NewService(nullptr)->DeleteDevice(nullptr, nullptr, nullptr));

    m_pClient->Reply(500, "Server Error");
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, m_pService->DeleteDevice("acme", "S1", &pError));
    EXPECT_EQ("WebService::DeleteDevice()", ErrorText::Source(pError));
}

TEST_F(DeviceOperationTest, ControlCommandIsBothSegmentAndBody)
{
    m_pClient->Reply(204, "No Content");
    ComPtr<appfw::IErrorInfo> pError;
    // The command travels twice: escaped as the last path segment and unescaped as the body. Any
    // change to the escaping must leave the body alone.
    ASSERT_EQ(S_OK, m_pService->SendCameraControlCommand("camera", "rec start", &pError));
    // A 204 answer is a success for a command, so no error object is created.
    EXPECT_FALSE(pError);
    EXPECT_EQ(HttpRequestType::POST, Last().type);
    EXPECT_EQ(std::string(kBase) + "rest/clients/command/rec%20start", Last().url);
    EXPECT_EQ("rec start", Last().body);
    EXPECT_TRUE(Last().headers.empty());

    m_pClient->Reply(500, "Server Error");
    EXPECT_EQ(E_FAIL, m_pService->SendCameraControlCommand("camera", "stop", &pError));
    EXPECT_EQ("[0x80004005] HTTP Response : 500 Server Error", ErrorText::Error(pError));
    EXPECT_EQ("WebService::SendCameraControlCommand()", ErrorText::Source(pError));

    // The texts are checked before the client.
    ComPtr<WebService> pNoClient = NewService(nullptr);
    EXPECT_EQ(E_INVALIDARG, pNoClient->SendCameraControlCommand("", "stop", nullptr));
    EXPECT_EQ(E_POINTER, pNoClient->SendCameraControlCommand("camera", nullptr, nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pNoClient->SendCameraControlCommand("camera", "stop", nullptr));
}

// Without a client, a result other than AFW_E_NOT_OPEN proves that the texts were examined
// earlier. For the profile only the file path is required; the three arguments before it may be
// null.
TEST_F(DeviceOperationTest, DownloadArgumentsAreCheckedFirst)
{
    ComPtr<WebService> pNoClient = NewService(nullptr);
    EXPECT_EQ(E_POINTER, pNoClient->DownloadCameraThumbnail(nullptr, "/tmp/x", nullptr));
    EXPECT_EQ(E_INVALIDARG, pNoClient->DownloadCameraThumbnail("cam", "", nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pNoClient->DownloadCameraThumbnail("cam", "/tmp/x", nullptr));
    EXPECT_EQ(E_POINTER, pNoClient->DownloadCameraProfile(nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, pNoClient->DownloadCameraProfile(nullptr, nullptr, nullptr, "", nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pNoClient->DownloadCameraProfile(nullptr, nullptr, nullptr, "/tmp/x", nullptr));
}

TEST(UserDeviceListTest, EveryPageGivesOneElement)
{
    // User feeds nest entries inside entries. The inner ones, cam-a and cam-b, must not be counted
    // as devices of the page; the outer entry with its content is what becomes an element.
    const std::string first = "<entry><title>e1</title><id>i1</id>"
                              "<entry><title>cam-a</title><id>a</id></entry><entry><title>cam-b</title></entry>"
                              "<content><quorequipment><name>A</name><type>T</type><network_id>N</network_id>"
                              "<serial>S</serial><firmware>F</firmware><status><update>2024-05-01T09:30:00+09:00"
                              "</update><summary><user>alice</user><version>2</version></summary></status>"
                              "</quorequipment></content></entry>";
    const std::string second = "<entry><entry><title>cam-c</title></entry><content><quorequipment><name>B</name>"
                               "</quorequipment></content></entry>";
    // Its author mixes text with a name and it has no content. It stands between two good entries
    // to show that reading goes on after a rejected one.
    const std::string rejected = "<entry><title>x</title><author>bad<name/></author><entry/></entry>";
    // The first answer has a next link and the second is not XML. The unreadable page has no link
    // to follow, so it ends the loop, but it still adds an element to the result.
    ComPtr<PagedHttpClient> pClient(new PagedHttpClient({{200, Feed(first + rejected + second, true)},
                                                         {200, "not xml"}}));
    ComPtr<WebService> pService = NewService(pClient);
    ComPtr<IDataElementList> pList;
    // An empty user falls back to the login user, and a page below 1 means reading all pages from
    // the first. Page -5 therefore leads to requests for pages 1 and 2.
    ASSERT_EQ(S_OK, pService->GetUserDeviceList(nullptr, "", -5, &pList, nullptr));
    ASSERT_EQ(2u, pClient->Sent().size());
    for (size_t i = 0; i < 2; ++i)
    {
        // Both requests use the same URL: the href of the next link only signals that another page
        // exists. The page number is passed as a query parameter here, not written into the URL as
        // GetDeviceList does.
        EXPECT_EQ(std::string(kBase) + "rest/users/my_company/members/login%20user/property/camcorders/atom",
                  pClient->Sent()[i].url);
        ASSERT_EQ(1u, pClient->Sent()[i].queryParams.size());
        EXPECT_EQ("page", pClient->Sent()[i].queryParams[0].first);
        EXPECT_EQ(std::to_string(i + 1), pClient->Sent()[i].queryParams[0].second);
    }
    ASSERT_EQ(2u, pList->GetElementCount());
    EXPECT_EQ(DataElementType::UserDeviceList, pList->GetElementType());

    ComPtr<IUserDeviceElement> pPage;
    ASSERT_EQ(S_OK, pList->GetElement(0)->QueryInterface(IID_IUserDeviceElement, reinterpret_cast<void**>(&pPage)));
    EXPECT_STREQ("cams", pPage->GetTitle());
    EXPECT_STREQ("feed-id", pPage->GetID());
    EXPECT_STREQ("owner", pPage->GetAuthor()->GetName());
    // The feed does contain an author URI, but the author of a user device page carries only the
    // name.
    EXPECT_STREQ("", pPage->GetAuthor()->GetURI());
    EXPECT_EQ(2024, pPage->GetUpdated()->year);
    EXPECT_EQ(2u, pPage->GetLinkList()->GetElementCount());
    // Three outer entries minus the rejected one leave two. The three nested cameras are not
    // added.
    ASSERT_EQ(2u, pPage->GetDeviceEntryList()->GetElementCount()) << "one per accepted entry";
    ComPtr<IDeviceEntryElement> pCam;
    pPage->GetDeviceEntryList()->GetElement(0)->QueryInterface(IID_IDeviceEntryElement,
                                                               reinterpret_cast<void**>(&pCam));
    EXPECT_STREQ("e1", pCam->GetTitle());
    // The entry has no author element of its own, and the author of the feed is not passed down to
    // it.
    EXPECT_EQ(nullptr, pCam->GetAuthor());

    // The content of the page comes from its first accepted entry, A, and not from B.
    IEquipmentElement* pEquipment = pPage->GetContent()->GetEquipment();
    EXPECT_STREQ("A", pEquipment->GetName());
    EXPECT_STREQ("N", pEquipment->GetNetworkID());
    // The XML has firmware F and summary version 2, yet both read as "" in this list. The plain
    // device list does return the firmware, so the two readings are not interchangeable.
    EXPECT_STREQ("", pEquipment->GetFirmware());
    // The hour stays as written, 09:30 at +09:00, and is not converted to UTC.
    EXPECT_EQ(9, pEquipment->GetStatus()->GetUpdated().hour);
    EXPECT_STREQ("alice", pEquipment->GetStatus()->GetSummary()->GetUser());
    EXPECT_STREQ("", pEquipment->GetStatus()->GetSummary()->GetVersion());

    ComPtr<IUserDeviceElement> pEmpty;
    // The element for the unreadable page has empty texts and an empty entry list rather than null
    // ones, so callers can walk all pages alike.
    pList->GetElement(1)->QueryInterface(IID_IUserDeviceElement, reinterpret_cast<void**>(&pEmpty));
    EXPECT_STREQ("", pEmpty->GetTitle());
    EXPECT_EQ(0u, pEmpty->GetDeviceEntryList()->GetElementCount());
}

TEST(UserDeviceListTest, PageArgumentAndFailures)
{
    ComPtr<PagedHttpClient> pClient(new PagedHttpClient({{200, Feed("", true)}}));
    ComPtr<WebService> pService = NewService(pClient);
    ComPtr<IDataElementList> pList;
    // A positive page asks for that page alone. The answer has a next link, but no second request
    // follows.
    ASSERT_EQ(S_OK, pService->GetUserDeviceList("acme", "dave", 3, &pList, nullptr));
    ASSERT_EQ(1u, pClient->Sent().size());
    EXPECT_EQ(std::string(kBase) + "rest/users/acme/members/dave/property/camcorders/atom", pClient->Sent()[0].url);
    EXPECT_EQ("3", pClient->Sent()[0].queryParams[0].second);
    EXPECT_EQ(1u, pList->GetElementCount());

    // The first page succeeds and the second fails. The call then fails as a whole, and the page
    // already read is not handed out.
    ComPtr<PagedHttpClient> pFailing(new PagedHttpClient({{200, Feed("", true)}, {500, ""}}));
    ComPtr<WebService> pFailingService = NewService(pFailing);
    IDataElementList* pUntouched = nullptr;
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, pFailingService->GetUserDeviceList(nullptr, nullptr, 0, &pUntouched, &pError));
    EXPECT_EQ(nullptr, pUntouched);
    EXPECT_EQ("WebService::GetUserDeviceList()", ErrorText::Source(pError));
    EXPECT_EQ(E_POINTER, pFailingService->GetUserDeviceList(nullptr, nullptr, 0, nullptr, nullptr));
}

namespace {

// A client that cannot make requests.
class NoRequestClient : public FakeHttpClient
{
public:
    // Deliberately not E_FAIL, so that finding this value in a result proves the service passed
    // the client's code through unchanged.
    static constexpr HRESULT kCode = static_cast<HRESULT>(0x80070005);

    // Fails without writing the request pointer, so the service has nothing to send and Sent()
    // stays empty.
    HRESULT CreateRequest(HttpRequestType, appfw::net::IHttpRequest**) override { return kCode; }
};

} // namespace

TEST(DeviceRequestCreationTest, QueriesAnswerTheCodeAloneOthersWithAnErrorObject)
{
    ComPtr<NoRequestClient> pClient(new NoRequestClient());
    ComPtr<WebService> pService = NewService(pClient);
    ComPtr<appfw::IErrorInfo> pError;
    IDataElementList* pList = nullptr;
    EXPECT_EQ(NoRequestClient::kCode, pService->GetDeviceList(nullptr, 1, nullptr, nullptr, 0, nullptr, nullptr,
                                                              nullptr, nullptr, &pList, &pError));
    IEquipmentDetailElement* pDetail = nullptr;
    EXPECT_EQ(NoRequestClient::kCode, pService->GetDeviceInformation(nullptr, "S", nullptr, &pDetail, &pError));
    EXPECT_EQ(NoRequestClient::kCode, pService->GetUserDeviceList(nullptr, nullptr, 0, &pList, &pError));
    // One error pointer served all three queries, so a single check covers them. It has to come
    // before DeleteDevice, which does fill it.
    EXPECT_FALSE(pError);
    EXPECT_EQ(nullptr, pList);
    EXPECT_EQ(nullptr, pDetail);

    EXPECT_EQ(NoRequestClient::kCode, pService->DeleteDevice(nullptr, "S", &pError));
    EXPECT_EQ("[0x80070005] Failed to create HTTP request.", ErrorText::Error(pError));
    EXPECT_TRUE(pClient->Sent().empty());
}
