#include <QFile>
#include <chrono>
#include <thread>

#include "Service/Media/ProxyShotTranscode.h"
#include "ShotClips.h"
#include "ShotTranscoderFixture.h"

using namespace Trellick::Model::Service;
using namespace Trellick::Model::Repository;

// A transcode of a shot whose downloaded clip holds a sign-in page recorded
// as its video fails, and the clip is put back to be fetched on the next
// request of its shot; its good clip stays.
namespace {

class TranscodeBadClipTest : public ShotTranscoderFixture
{
};

TEST_F(TranscodeBadClipTest, UnreadableClipIsFetchedAgain)
{
    const long long shotId = 51;
    const std::string folder = "page51";
    AddShot(shotId, folder, 2);
    const std::string page = "<html><body>Please sign in</body></html>";
    QFile file(QString::fromStdString(Path("download/" + folder + "/C51_1.MP4")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(page.c_str());
    file.close();
    for (const auto& clip : ShotClips(m_repository.Get(), shotId))
    {
        if (std::string(clip->Name()) == "C51_1")
            clip->SetContentSize(static_cast<long long>(page.size()));
        clip->SetStatus(ClipStatus::Downloaded);
        clip->SetDownloadSize(clip->ContentSize());
        ASSERT_EQ(S_OK, m_repository->UpdateClip(clip->Id(), clip, nullptr, 0));
    }

    ProxyShotTranscode task(*m_manager, "ProxyShotTranscode(1)");
    task.SetInput(shotId, TransType::MP4);
    ASSERT_EQ(S_OK, task.Start());
    // ffmpeg's runs end by themselves; the limit only ends a run that hangs.
    for (int i = 0; i < 6000 && !task.IsFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(task.IsFinished());
    task.Stop(-1);
    EXPECT_TRUE(FAILED(task.Result().hr));

    for (const auto& clip : ShotClips(m_repository.Get(), shotId))
    {
        const bool bad = std::string(clip->Name()) == "C51_1";
        SCOPED_TRACE(clip->Name());
        EXPECT_EQ(bad ? ClipStatus::None : ClipStatus::Downloaded, clip->Status());
        EXPECT_EQ(bad, clip->DownloadSize() == 0);
        EXPECT_EQ(!bad, QFile::exists(QString::fromStdString(Path("download/" + std::string(clip->AssetPath())))));
    }
}

} // namespace
