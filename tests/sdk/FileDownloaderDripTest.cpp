#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "FileDownloader/FileDownloader.h"
#include "OwnSimulatedService.h"
#include "SimulatedService.h"
#include "TransferTestSupport.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

namespace {

// A server that answers at once and then sends a byte now and then, never
// silent for the request's limit: an attempt that brings less than its floor
// in a window ends as one without progress, so that five of them end the
// download failed with that reason, while a slow link above the floor is
// not hurt. The floor here is small and its window short.
constexpr AttemptProgressFloor::Limits kFloor{16, std::chrono::seconds(2)};

struct Drip
{
    const char* name;
    // The simulator's drip rule for a file of size bytes.
    std::string (*rule)(long long size);
    FileDownloadStatus end;
    size_t requests;
};

void PrintTo(const Drip& drip, std::ostream* out)
{
    *out << drip.name;
}

class FileDownloaderDripTest : public ::testing::TestWithParam<Drip>
{
};

TEST_P(FileDownloaderDripTest, AnAttemptBelowTheFloorEndsWithoutProgress)
{
    const std::string path = SimControl::MediaFile(0);
    const std::string source = SimControl::SourceBytes(path);
    const auto size = static_cast<long long>(source.size());
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + path + "=" + GetParam().rule(size))});
    ASSERT_FALSE(server.Url().empty());
    const auto pConnection = CreateConnection(server.Url(), SimulatedService::User(), SimulatedService::Password());
    ComPtr<IFileDownloader> pDownloader;
    (new FileDownloader(pConnection, nullptr, kFloor))
        ->NonDelegatingQueryInterface(IID_IFileDownloader, reinterpret_cast<void**>(&pDownloader));
    ASSERT_TRUE(pDownloader);
    TempDir dir;
    const std::string local = dir.Path("drip.MP4");

    ASSERT_EQ(S_OK, pDownloader->StartDownload(path.c_str(), false, local.c_str(), true, 0, 10000));
    EXPECT_EQ(GetParam().end, WaitForDownload(pDownloader, std::chrono::seconds(180)));
    EXPECT_EQ(GetParam().requests, server.Requests(path).size());
    if (GetParam().end == FileDownloadStatus::Completed)
    {
        EXPECT_EQ(source, ReadFile(local));
    }
    else
    {
        EXPECT_EQ("[0x80004005] The answer brings less than 16 bytes in 2000 ms", DownloadErrorText(pDownloader));
        // What came is kept for the next try.
        EXPECT_EQ(source.substr(0, ReadFile(local).size()), ReadFile(local));
    }
    pDownloader->StopDownload();
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FileDownloaderDripTest,
    ::testing::Values(
        // Two bytes a second: each attempt ends in its second window, five of them end the download.
        Drip{"ABytePerHalfSecondEndsFailedAfterFiveAttempts", [](long long) { return std::string("drip:1024:500"); },
             FileDownloadStatus::Failed, 5},
        // Some fifty bytes a second for the last 200: slow, but above the floor.
        Drip{"ASlowLinkAboveTheFloorCompletes",
             [](long long size) { return "drip:" + std::to_string(size - 200) + ":20"; },
             FileDownloadStatus::Completed, 1}),
    [](const ::testing::TestParamInfo<Drip>& info) { return info.param.name; });

} // namespace
