/*
 * Reads the clips and clip files of one shot over HTTP and compares them with what the service
 * said it had made. SetUp adds the shot through the service's admin requests and keeps the numbers
 * it gave; the tests build their paths and expected values from these. Failures are brought about
 * on the service's side, by deleting the shot or by a fault rule that acts once, so that the read
 * after it can be seen to succeed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>

#include "ErrorText.h"
#include "OwnSimulatedService.h"
#include "SimulatedServiceTest.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// The clip and clip-file feeds through the real HTTP client against the
// simulated service, over a shot of its own with more clips than fit a page.
// The shot is added to a service of the test's own: the walks of the shot
// feed that other tests make on the shared service read every page and would
// register it.
class ClipFeedSimulatedServiceTest : public SimulatedServiceTest
{
protected:
    // The table in MaximumEndsTheReadingEarly is written for this count, with limits just at it
    // and one above; change them together.
    static constexpr int ClipCount = 45;

    void SetUp() override
    {
        SimulatedServiceTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the web service is used.
        if (HasFatalFailure())
            return;

        const QJsonObject shot =
            m_server.AdminJson(HttpRequestType::POST, "shots",
                               "{\"clips\": " + std::to_string(ClipCount) +
                                   ", \"author\": \"clip-feed-test\", \"uploaded\": \"2001-01-01T00:00:00+00:00\"}");
        // A reply without a number gives -1, which the next line catches; 0 is accepted as a shot
        // number.
        m_shot = shot.value("number").toInt(-1);
        ASSERT_GE(m_shot, 0) << "the service did not add a shot";
        for (const QJsonValue& clip : shot.value("clips").toArray())
            m_clips.push_back(clip.toInt());
        ASSERT_EQ(ClipCount, static_cast<int>(m_clips.size()));
    }

    // A fault rule on a path of this test's own shot.
    void Fault(const std::string& rule)
    {
        // A reply without an id gives 0, so a rule that the service did not take fails here and
        // not later as a read that wrongly succeeds.
        const int fault = m_server.AdminJson(HttpRequestType::POST, "faults", rule).value("id").toInt(0);
        ASSERT_GT(fault, 0) << rule;
    }

    ComPtr<IKeyValueCollection> Maximum(const char* value)
    {
        ComPtr<IKeyValueCollection> query;
        m_pService->CreateKeyValueCollection(&query);
        query->Add("maximum", value);
        return query;
    }

    // The element is used unchecked, so the index must be below the list's count. The caller gets
    // a reference of its own.
    static ComPtr<IClipEntryElement> Clip(IDataElementList* pList, int index)
    {
        ComPtr<IClipEntryElement> clip;
        pList->GetElement(index)->QueryInterface(IID_IClipEntryElement, reinterpret_cast<void**>(&clip));
        return clip;
    }

    // Puts the base fixture's web service on this test's own service instead of the shared one.
    std::string ServiceUrl() const override { return m_server.Url(); }

    OwnSimulatedService m_server;
    int m_shot = -1;
    std::vector<int> m_clips;
};

TEST_F(ClipFeedSimulatedServiceTest, ReadsEveryClipOfTheShot)
{
    ComPtr<IDataElementList> list;
    ComPtr<appfw::IErrorInfo> error;
    ASSERT_EQ(S_OK, m_pService->GetClipList(nullptr, m_shot, &list, &error)) << ErrorText::Error(error);
    ASSERT_EQ(ClipCount, list->GetElementCount());
    for (int i = 0; i < ClipCount; ++i)
    {
        auto clip = Clip(list, i);
        // Compared by index: the feed must list the clips in the order in which the service named
        // them when the shot was added, across the page boundaries too.
        EXPECT_EQ(std::to_string(m_clips[i]), clip->GetTitle());
        EXPECT_STREQ("clip-feed-test", clip->GetAuthor()->GetName());
        EXPECT_EQ(3, clip->GetLinkList()->GetElementCount());
        IClipElement* pDocument = clip->GetContent()->GetClip();
        ASSERT_NE(nullptr, pDocument) << clip->GetTitle();
        char name[16];
        // The name takes the last three digits of the shot number and the clip's place counted
        // from one: shot 1234 and i = 0 give "N234C001".
        std::snprintf(name, sizeof(name), "N%03dC%03d", m_shot % 1000, i + 1);
        EXPECT_STREQ(name, pDocument->GetClipName());
        EXPECT_NE(nullptr, pDocument->GetVideo());
    }
}

TEST_F(ClipFeedSimulatedServiceTest, MaximumEndsTheReadingEarly)
{
    const struct
    {
        const char* maximum;
        HRESULT expected;
        // S_FALSE tells that clips were left unread. A limit of 45 is reached just as the feed
        // ends, so it gives S_OK like 46, which is not reached at all. With 0 there is still a
        // list, an empty one.
        int count;
    } cases[] = {{"25", S_FALSE, 25}, {"45", S_OK, 45}, {"46", S_OK, 45}, {"0", S_FALSE, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maximum);
        ComPtr<IDataElementList> list;
        EXPECT_EQ(c.expected, m_pService->GetClipList(Maximum(c.maximum), m_shot, &list, nullptr));
        ASSERT_TRUE(list);
        EXPECT_EQ(c.count, list->GetElementCount());
    }
}

TEST_F(ClipFeedSimulatedServiceTest, FilesOfAClipFillTheirSlots)
{
    ComPtr<IClipFilesElement> files;
    ComPtr<appfw::IErrorInfo> error;
    ASSERT_EQ(S_OK, m_pService->GetClipFiles(nullptr, m_clips[0], &files, &error)) << ErrorText::Error(error);
    const std::pair<IFileEntryElement*, const char*> fileSlots[] = {
        {files->GetClip(), "CLIP"}, {files->GetIcon(), "ICON"}, {files->GetJpgIcon(), "JPGICON"},
        {files->GetBin(), "BIN"},   {files->GetProxy(), "PROXY"},
    };
    for (const auto& slot : fileSlots)
    {
        ASSERT_NE(nullptr, slot.first) << slot.second;
        EXPECT_STREQ(slot.second, slot.first->GetTitle());
        const std::string source = slot.first->GetContentSrc();
        // Finding the URL at position 0 means that the source begins with it: the file is on this
        // test's own service, and the next check looks for the shot's number as a part of the
        // path.
        EXPECT_EQ(0u, source.rfind(m_server.Url(), 0)) << source;
        EXPECT_NE(std::string::npos, source.find("/" + std::to_string(m_shot) + "/")) << source;
        // A date that could not be read has the year 0.
        EXPECT_NE(0, slot.first->GetUpdated().year);
    }
    // The feed has no entry for this slot, and an unfilled slot is null.
    EXPECT_EQ(nullptr, files->GetPreview());
}

TEST_F(ClipFeedSimulatedServiceTest, MissingShotAndClipFailWithTheirCode)
{
    // The numbers kept in m_shot and m_clips now name things that are gone. The clips go with
    // their shot, so the file read below fails as well.
    m_server.Admin(HttpRequestType::DELETE, "shots/" + std::to_string(m_shot));
    ComPtr<IDataElementList> list;
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_TRUE(FAILED(m_pService->GetClipList(nullptr, m_shot, &list, &error)));
    EXPECT_FALSE(list);
    EXPECT_EQ("WebService::GetClipList()", ErrorText::Source(error));
    EXPECT_NE(std::string::npos, ErrorText::Error(error).find("Failed to send HTTP request. : 404"));

    ComPtr<IClipFilesElement> files;
    // Drops the first call's error, so that the source checked below can only come from the
    // second.
    error.Reset();
    EXPECT_TRUE(FAILED(m_pService->GetClipFiles(nullptr, m_clips[0], &files, &error)));
    EXPECT_FALSE(files);
    EXPECT_EQ("WebService::GetClipFiles()", ErrorText::Source(error));
}

TEST_F(ClipFeedSimulatedServiceTest, GarbageInsteadOfAFeedFailsTheRead)
{
    // The rule names the path without the service's URL, and "@1" limits it to one request.
    Fault("rest/shots/" + std::to_string(m_shot) + "/atom=garbage@1");
    ComPtr<IDataElementList> list;
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_EQ(E_FAIL, m_pService->GetClipList(nullptr, m_shot, &list, &error));
    EXPECT_FALSE(list);
    // Only the beginning is compared, since the rest of the text depends on which error the XML
    // parser reports.
    EXPECT_EQ(0u, ErrorText::Error(error).find("[0x80004005] Failed to parse XML content.(Error=XML_ERROR_"))
        << ErrorText::Error(error);

    // The rule acted once; the next read is whole again.
    EXPECT_EQ(S_OK, m_pService->GetClipList(nullptr, m_shot, &list, nullptr));
    EXPECT_EQ(ClipCount, list->GetElementCount());
}

TEST_F(ClipFeedSimulatedServiceTest, RefusedPageFailsWithTheClientsCode)
{
    // The real client fails the send of a reply outside 200 to 299.
    Fault("rest/clips/" + std::to_string(m_clips[0]) + "/atom=status:503:busy@1");
    ComPtr<IClipFilesElement> files;
    ComPtr<appfw::IErrorInfo> error;
    EXPECT_TRUE(FAILED(m_pService->GetClipFiles(nullptr, m_clips[0], &files, &error)));
    EXPECT_FALSE(files);
    EXPECT_EQ("WebService::GetClipFiles()", ErrorText::Source(error));
    // The status reaches the error text because the send itself failed. A client that hands back a
    // 503 as a response leads to S_FALSE instead, as the scripted one in ClipFeedTest does.
    EXPECT_NE(std::string::npos, ErrorText::Error(error).find("Failed to send HTTP request. : 503")) << ErrorText::Error(error);

    EXPECT_EQ(S_OK, m_pService->GetClipFiles(nullptr, m_clips[0], &files, nullptr));
    EXPECT_NE(nullptr, files->GetProxy());
}

} // namespace
