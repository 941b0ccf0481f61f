#include <gtest/gtest.h>

#include <string>

#include "TransferTestSupport.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

// After a failed request the HTTP client starts afresh once its requests under
// way have ended, and sends nothing new until then. Such a request that was
// never sent is no attempt at a file: a download waits for the client instead
// of spending its attempts, and ends with what its own answers were.
namespace {

TEST(SimUnsentDownloadTest, ARequestTheClientHoldsBackIsNoAttemptOfTheFile)
{
    // A media file no other test of the shared service uses (the others
    // take 0 to 15, 20, 21 and 30 to 32).
    const std::string held = SimControl::MediaFile(16);
    const std::string heldBytes = SimControl::SourceBytes(held);
    ASSERT_GT(heldBytes.size(), 65536u);
    const std::string page = "ftproot/unsent-test/CLIP.MP4";
    SimControl sim;
    // Twenty seconds: far longer than the few attempts, a second apart, after
    // which a download that gets no further ends.
    sim.AddFault("GET " + held + "=stall:65536:20000");
    sim.AddFault("GET " + page + "=page:text/html:<html>Sign in</html>");
    const ComPtr<IWebService> pService = CreateSimWebService();
    TempDir dir;

    ComPtr<IFileDownloader> pHeld;
    ASSERT_EQ(S_OK, pService->CreateFileDownloader(&pHeld));
    ASSERT_EQ(S_OK, pHeld->StartDownload(("/" + held).c_str(), false, dir.Path("held").c_str(), true, 0, 60000));
    ASSERT_TRUE(WaitFor([&] { return pHeld->GetDownloadProgress().writtenBytes > 0; }, std::chrono::seconds(60)));

    // Its refused page makes the client start afresh behind the held request.
    ComPtr<IFileDownloader> pPage;
    ASSERT_EQ(S_OK, pService->CreateFileDownloader(&pPage));
    ASSERT_EQ(S_OK, pPage->StartDownload(("/" + page).c_str(), false, dir.Path("page").c_str(), true, 0, 10000));

    ASSERT_EQ(FileDownloadStatus::Failed, WaitForDownload(pPage, std::chrono::seconds(180)));
    EXPECT_EQ(DownloadErrorText(pPage), "[0x80004005] The server sent a page, not the file : "
                                        "Content-Type=text/html, Content-Length=20");
    EXPECT_EQ(sim.Journal(page).size(), 5u) << "five answers of its own, then it ends";
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pHeld, std::chrono::seconds(180)))
        << DownloadErrorText(pHeld);
    EXPECT_EQ(ReadFile(dir.Path("held")), heldBytes);
}

} // namespace
