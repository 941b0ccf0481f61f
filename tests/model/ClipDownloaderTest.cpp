#include <QDir>
#include <QFileInfo>

#include "ClipDownloaderFixture.h"
#include "Trellick/Model/ModelResult.h"

using namespace ClipDownloaderTesting;

namespace {

// The clip downloader against the shared simulated service.
class ClipDownloaderTest : public ClipDownloaderFixture
{
protected:
    void SetUp() override
    {
        ClipDownloaderFixture::SetUp();
        UseService(SimulatedService::Url());
    }

    DataSet m_data{SimulatedService::DataDir()};
};

TEST_F(ClipDownloaderTest, DownloadsEveryFileOfAProxyClipIntoTheFolderLayout)
{
    const int number = m_data.FindShot([](const QJsonObject& shot) { return shot.value("clips").toArray().size() == 2; });
    const long long shotId = RegisterShot(m_data, number);
    SetShotFolder(shotId, "20240301/unknown");
    const auto clips = Clips(shotId);
    const QJsonObject source = m_data.Clips(number)[0];
    const std::string name = source.value("name").toString().toStdString();

    ASSERT_EQ(S_OK, Run(clips[0]->Id()));

    const std::string folder = "20240301/unknown/original/CONTENTS/";
    EXPECT_EQ(Sha256(m_data.Served(source, "PROXY")), Sha256(Downloaded(folder + "PROXY/" + name + ".MP4")));
    EXPECT_EQ(m_data.Served(source, "CLIP"), Downloaded(folder + "CLIP/" + name + ".xml"));
    EXPECT_EQ(m_data.Served(source, "ICON"), Downloaded(folder + "ICON/" + name + ".jpg"));
    EXPECT_EQ(m_data.Served(source, "BIN"), Downloaded(folder + "PROXY/" + name + ".bin"));
    for (const char* card : {"AUDIO", "AVCLIP", "VIDEO", "VOICE"})
        EXPECT_TRUE(QDir(QString::fromStdString(m_downloadDirectory + "/" + folder + card)).exists()) << card;

    const auto clip = Clips(shotId)[0];
    EXPECT_EQ(ClipStatus::Downloaded, clip->Status());
    EXPECT_EQ(folder + "PROXY/" + name + ".MP4", clip->AssetPath());
    const long long size = static_cast<long long>(m_data.Served(source, "PROXY").size());
    EXPECT_EQ(size, clip->ContentSize());
    EXPECT_EQ(size, clip->DownloadSize());
    EXPECT_EQ(source.value("next").toObject().value("gid").toString().toStdString(), clip->NextGlobalClipID());
    // The top clip's document describes the shot.
    const auto shot = Shot(shotId);
    EXPECT_EQ(source.value("global_shot_id").toString().toStdString(), shot->GlobalShotID());
    EXPECT_EQ(320, shot->Width());
    EXPECT_EQ(180, shot->Height());
    EXPECT_EQ(30000, shot->FrameRateVal());
}

} // namespace
