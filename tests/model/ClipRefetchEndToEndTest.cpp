#include "BadClipCombineFixture.h"
#include "ClipDownloaderFixture.h"
#include "Service/Media/ProxyCombineManager.h"

using namespace ClipDownloaderTesting;
using Trellick::Model::Service::ProxyCombineManager;

// A shot downloaded once with a page in place of a clip's video (what an
// earlier build recorded): the combine finds the clip unreadable, and the
// user's next request of the shot downloads the clip again, as served.
namespace {

class ClipRefetchEndToEndTest : public BadClipCombineFixture<ClipDownloaderFixture>
{
};

TEST_F(ClipRefetchEndToEndTest, ClipTheCombineCannotReadIsDownloadedAgainOnTheNextRequest)
{
    const DataSet data(SimulatedService::DataDir());
    const int number = data.PublishedTwoClipShot();
    ASSERT_NE(0, number);
    Configure(SimulatedService::Url());
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));

    // The video of the first clip is a sign-in page, recorded whole.
    const QJsonObject source = data.Clips(number)[0];
    const std::string local = m_downloadDirectory + "/original/CONTENTS/PROXY/" +
                              source.value("name").toString().toStdString() + ".MP4";
    const std::string page = "<html><body><form>Sign in to continue</form></body></html>\n";
    WriteFile(local, page);
    const long long shotId = ShotByNumber(number)->Id();
    ComPtr<IProxyClipData> spoiled;
    for (const auto& clip : Clips(shotId))
        if (clip->ClipName() == source.value("name").toString().toStdString())
            spoiled = clip;
    ASSERT_TRUE(spoiled);
    SetClip(spoiled->Id(), ClipStatus::Downloaded, static_cast<long long>(page.size()),
            static_cast<long long>(page.size()), spoiled->AssetPath());

    ComPtr<ProxyCombineManager> combine;
    combine.Attach(new ProxyCombineManager());
    combine->AddRef();
    Trellick::Model::Service::ProxyCombineSettings settings;
    settings.dataDirectory = m_directory.path().toStdString();
    settings.downloadDirectory = m_downloadDirectory;
    settings.workDirectory = m_directory.filePath("combine-work").toStdString();
    settings.ffmpegPath = "/usr/bin/ffmpeg";
    settings.fileNameRule = 1;
    ASSERT_EQ(S_OK, combine->SetCombineSettings(settings));
    ASSERT_EQ(S_OK, combine->SetRepository(m_repository.Get()));
    ASSERT_NO_FATAL_FAILURE(StartCombine(*combine));
    ASSERT_TRUE(CombineFails(*combine, shotId));
    combine->Stop(-1);
    ComPtr<IProxyClipData> putBack;
    ASSERT_EQ(S_OK, m_repository->GetClip(spoiled->Id(), &putBack));
    EXPECT_EQ(ClipStatus::None, putBack->Status());

    // The user asks for the shot again.
    m_listener.Clear();
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));
    EXPECT_EQ(Sha256(data.Served(source, "PROXY")), Sha256(ReadFile(local)));
    ComPtr<IProxyClipData> done;
    ASSERT_EQ(S_OK, m_repository->GetClip(spoiled->Id(), &done));
    EXPECT_EQ(ClipStatus::Downloaded, done->Status());
    EXPECT_EQ(static_cast<long long>(data.Served(source, "PROXY").size()), done->DownloadSize());
}

} // namespace
