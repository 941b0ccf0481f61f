#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "ClipDownloaderFixture.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "Trellick/SDK/IDataElementList.h"

using namespace ClipDownloaderTesting;

namespace {

// A stop of the download manager while the service holds the answer to one of
// its requests. The manager shares the test's web service, whose requests the
// test watches, as it shares the program's with the status list.
class DownloadStopTest : public ClipDownloaderFixture
{
protected:
    void SetUp() override
    {
        ClipDownloaderFixture::SetUp();
        m_number = m_data.PublishedTwoClipShot();
        ASSERT_NE(0, m_number);
        m_clip = m_data.Clips(m_number)[0].value("number").toInt();
    }

    // The shot's rows, requested from the running manager.
    void RequestShot()
    {
        RegisterShot(m_data, m_number);
        ASSERT_EQ(S_OK, m_manager->DownloadShot(m_number, true, true));
    }

    DataSet m_data{SimulatedService::DataDir()};
    int m_number = 0;
    int m_clip = 0;
};

// Each request that the manager makes besides the shot list's pages and the
// files, held by the service for six seconds: a stop ends it at once, and the
// manager is stopped within a bound far below the hold. Another caller's
// request of the web service under way at the same time (the status list's)
// gets its answer. Nothing that the stop cut short is recorded done.
TEST_F(DownloadStopTest, AStopEndsTheRequestThatTheServiceHolds)
{
    const std::string shotFeed = "rest/shots/" + std::to_string(m_number) + "/atom";
    const std::string fileFeed = "rest/clips/" + std::to_string(m_clip) + "/atom";
    const std::string metadata = "rest/clips_metadata/" + std::to_string(m_clip);
    const struct
    {
        const char* name;
        std::string rule;
        // The held path, and how many of its requests have begun once the manager's is under way.
        std::string path;
        int begun;
        bool requestShot;
        // Another caller's request of the same path; none when empty.
        std::function<HRESULT()> other;
    } cases[] = {
        {"a shot's clip list", "GET " + shotFeed, shotFeed, 2, false,
         [&] {
             ComPtr<Trellick::SDK::IDataElementList> pList;
             return m_webService->GetClipList(nullptr, m_number, &pList, nullptr);
         }},
        {"a clip's metadata", "GET " + metadata, metadata, 1, false, nullptr},
        {"a clip's file list", "GET " + fileFeed, fileFeed, 2, true,
         [&] {
             ComPtr<Trellick::SDK::IClipFilesElement> pFiles;
             return m_webService->GetClipFiles(nullptr, m_clip, &pFiles, nullptr);
         }},
        // The walk's first page is held as well: the second request is the shot's.
        {"a shot looked up by its global shot id", "GET rest/shots/atom", "rest/shots/atom", 2, true, nullptr},
        {"the traffic report", "POST rest/trafficreport", "rest/trafficreport", 1, true, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseServiceWithFault(c.rule + "=delay:6000");
        std::future<HRESULT> other;
        if (c.other)
        {
            other = std::async(std::launch::async, c.other);
            ASSERT_TRUE(WaitFor([&] { return m_pClient->Begun(c.path) == 1; }));
        }
        ASSERT_EQ(S_OK, m_manager->Start());
        if (c.requestShot)
            RequestShot();
        ASSERT_TRUE(WaitFor([&] { return m_pClient->Begun(c.path) >= c.begun; }));

        auto stopping = std::async(std::launch::async, [this] { return m_manager->Stop(-1); });
        const bool soon = stopping.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
        EXPECT_EQ(S_OK, stopping.get());
        EXPECT_TRUE(soon) << "the stop waited for the service's answer";
        EXPECT_EQ(static_cast<int>(ServiceStatus::Stopped), m_manager->GetStatus());
        if (other.valid())
        {
            EXPECT_EQ(std::future_status::timeout, other.wait_for(std::chrono::seconds(0)))
                << "the stop ended another caller's request";
            EXPECT_EQ(S_OK, other.get());
        }
        if (const auto shot = ShotByNumber(m_number))
        {
            EXPECT_NE(ShotStatus::Downloaded, Shot(shot->Id())->Status());
            for (const auto& clip : Clips(shot->Id()))
                EXPECT_NE(ClipStatus::Downloading, clip->Status()) << clip->ClipName();
        }
    }
}

} // namespace
