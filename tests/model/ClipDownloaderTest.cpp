/*
 * Runs clip downloads against the simulated service and compares both the files on disk and the
 * database rows with the data set. A test picks a shot from the data set, writes its rows with
 * RegisterShot, may give it a folder with SetShotFolder, and then calls Run, which drives a
 * downloader until it finishes and returns its result. The folder has to be written before Run,
 * because the download takes it from the shot's row. Rows are fetched again after a run, so that
 * the checks see what the run stored.
 */
#include <climits>
#include <thread>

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

    // Parsed from dataset.json while the fixture object is built, so it is ready before SetUp
    // runs; each test gets its own copy.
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
    // The video is compared by digest, so a mismatch prints two short hex strings instead of the
    // whole file. The small files below are compared byte for byte.
    EXPECT_EQ(Sha256(m_data.Served(source, "PROXY")), Sha256(Downloaded(folder + "PROXY/" + name + ".MP4")));
    EXPECT_EQ(m_data.Served(source, "CLIP"), Downloaded(folder + "CLIP/" + name + ".xml"));
    EXPECT_EQ(m_data.Served(source, "ICON"), Downloaded(folder + "ICON/" + name + ".jpg"));
    // The BIN file has no card folder of its own: it lies beside the video under PROXY, with the
    // same base name.
    EXPECT_EQ(m_data.Served(source, "BIN"), Downloaded(folder + "PROXY/" + name + ".bin"));
    // Only existence is checked here: the run makes these card folders besides the three that the
    // files above went into.
    for (const char* card : {"AUDIO", "AVCLIP", "VIDEO", "VOICE"})
        EXPECT_TRUE(QDir(QString::fromStdString(m_downloadDirectory + "/" + folder + card)).exists()) << card;

    const auto clip = Clips(shotId)[0];
    EXPECT_EQ(ClipStatus::Downloaded, clip->Status());
    EXPECT_EQ(folder + "PROXY/" + name + ".MP4", clip->AssetPath());
    // Both sizes in the row count the video alone; the XML, icon and BIN files add nothing to
    // them.
    const long long size = static_cast<long long>(m_data.Served(source, "PROXY").size());
    EXPECT_EQ(size, clip->ContentSize());
    EXPECT_EQ(size, clip->DownloadSize());
    // A clip without a "next" entry yields an empty string on the expected side, so its row must
    // then hold an empty ID as well.
    EXPECT_EQ(source.value("next").toObject().value("gid").toString().toStdString(), clip->NextGlobalClipID());
    // The top clip's document describes the shot.
    const auto shot = Shot(shotId);
    EXPECT_EQ(source.value("global_shot_id").toString().toStdString(), shot->GlobalShotID());
    EXPECT_EQ(320, shot->Width());
    EXPECT_EQ(180, shot->Height());
    EXPECT_EQ(30000, shot->FrameRateVal());
}

TEST_F(ClipDownloaderTest, VideoOfAnAvClipGoesToTheAvclipFolder)
{
    const int number = m_data.FindShot([](const QJsonObject& shot) {
        return shot.value("clips").toArray()[0].toObject().value("files").toObject().contains("VIDEO");
    });
    // FindShot answers 0 when no shot matches, and RegisterShot needs a shot with at least one
    // clip.
    ASSERT_NE(0, number);
    const long long shotId = RegisterShot(m_data, number);
    const QJsonObject source = m_data.Clips(number)[0];
    const std::string name = source.value("name").toString().toStdString();

    ASSERT_EQ(S_OK, Run(Clips(shotId)[0]->Id()));

    // Without levels the clip folder lies in the download directory itself.
    const std::string video = "original/CONTENTS/AVCLIP/" + name + ".MP4";
    EXPECT_EQ(Sha256(m_data.Served(source, "VIDEO")), Sha256(Downloaded(video)));
    EXPECT_EQ(m_data.Served(source, "CLIP"), Downloaded("original/CONTENTS/CLIP/" + name + ".xml"));
    // Absence is asked of the file system, because Downloaded returns an empty string for a
    // missing file just as for an empty one.
    EXPECT_FALSE(FileExists(m_downloadDirectory + "/original/CONTENTS/PROXY/" + name + ".bin"));
    EXPECT_EQ(video, Clips(shotId)[0]->AssetPath());
}

TEST_F(ClipDownloaderTest, ChecksBeforeTheDownloadWriteNothing)
{
    const int number = m_data.FindShot([](const QJsonObject& shot) { return shot.value("clips").toArray().size() == 2; });
    const long long shotId = RegisterShot(m_data, number);
    const long long clipId = Clips(shotId)[0]->Id();
    // Each row presets the clip and shot states and names the result Run must give. INT_MAX asks
    // for 2147483647 MB of free memory, more than a test machine has, so that check fails. A limit
    // of -1 stops nothing, and the run goes on to find the clip already downloaded, hence S_OK.
    const struct
    {
        const char* name;
        ClipStatus clip;
        ShotStatus shot;
        bool suspended;
        int memoryLowerMB;
        HRESULT expected;
    } cases[] = {
        {"downloaded clip", ClipStatus::Downloaded, ShotStatus::Downloading, false, 0, S_OK},
        {"clip downloading elsewhere", ClipStatus::Downloading, ShotStatus::Downloading, false, 0, MODEL_E_INVALID_STATE},
        {"suspended shot", ClipStatus::None, ShotStatus::Downloading, true, 0, S_FALSE},
        {"shot in error", ClipStatus::None, ShotStatus::Error, false, 0, S_FALSE},
        // Memory is looked at before the clip's status.
        {"no free memory", ClipStatus::Downloaded, ShotStatus::Downloading, false, INT_MAX, MODEL_E_OUT_OF_MEMORY},
        {"negative memory limit", ClipStatus::Downloaded, ShotStatus::Downloading, false, -1, S_OK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProxyDownloadSettings settings = Settings(m_url);
        settings.memoryLowerMB = c.memoryLowerMB;
        ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
        // All cases share one clip, so its status and path are written afresh each time and no
        // case depends on the one before. The path is a marker: a run that touched the row would
        // replace it.
        SetClip(clipId, c.clip, 0, 0, "kept/by/the/row.MP4");
        auto shot = Shot(shotId);
        shot->SetStatus(c.shot);
        shot->SetSuspendFlag(c.suspended);
        ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, nullptr, 0));

        EXPECT_EQ(c.expected, Run(clipId));
        EXPECT_EQ(c.clip, Clips(shotId)[0]->Status());
        EXPECT_STREQ("kept/by/the/row.MP4", Clips(shotId)[0]->AssetPath());
        // The shot has no folder levels, so a download would have put "original" directly into the
        // download directory.
        EXPECT_FALSE(QDir(QString::fromStdString(m_downloadDirectory + "/original")).exists());
    }
}

TEST_F(ClipDownloaderTest, ShotFolderThatLeavesTheDownloadDirectoryFailsAndTheClipIsRetried)
{
    const int number = m_data.FindShot([](const QJsonObject& shot) { return shot.value("clips").toArray().size() == 2; });
    const long long shotId = RegisterShot(m_data, number);
    SetShotFolder(shotId, "../outside");

    EXPECT_EQ(E_INVALIDARG, Run(Clips(shotId)[0]->Id()));
    // The failed run leaves the status at None, not Downloading; a clip left at Downloading would
    // be refused with MODEL_E_INVALID_STATE by the next run.
    EXPECT_EQ(ClipStatus::None, Clips(shotId)[0]->Status());
    EXPECT_FALSE(QDir(m_directory.filePath("outside")).exists());
}

TEST_F(ClipDownloaderTest, ClipsOfTwoShotsWithOneNameKeepFilesOfTheirOwn)
{
    // Two cameras, one day, one author: both shots map to one folder, and
    // their first clips have one name.
    std::vector<int> numbers;
    // Clips returns an empty list for a number the data set lacks, so gaps between 1001 and 1099
    // are simply passed over.
    for (int number = 1001; numbers.size() < 2 && number < 1100; ++number)
    {
        if (m_data.Clips(number).size() == 2)
            numbers.push_back(number);
    }
    ASSERT_EQ(2u, numbers.size());
    const long long first = RegisterShot(m_data, numbers[0]);
    const long long second = RegisterShot(m_data, numbers[1]);
    const std::string name = m_data.Clips(numbers[0])[0].value("name").toString().toStdString();
    auto twin = Clips(second)[0];
    // Only the row is renamed. The service still serves the second clip's own bytes, so a mix-up
    // of the two files shows in the digests below.
    twin->SetClipName(name.c_str());
    ASSERT_EQ(S_OK, m_repository->UpdateClip(twin->Id(), twin, ProxyClipDataProperty::ClipName));
    SetShotFolder(first, "20240301/unknown");
    SetShotFolder(second, "20240301/unknown");

    // At once, and once more afterwards: the names do not change between runs.
    const long long clips[] = {Clips(first)[0]->Id(), Clips(second)[0]->Id()};
    // Each Run makes a downloader of its own. The lambda uses EXPECT because an ASSERT would
    // return from the lambda only and let the test go on. The join has to come before the paths
    // are read.
    std::thread other([&] { EXPECT_EQ(S_OK, Run(clips[1])); });
    EXPECT_EQ(S_OK, Run(clips[0]));
    other.join();

    const std::string paths[] = {Clips(first)[0]->AssetPath(), Clips(second)[0]->AssetPath()};
    EXPECT_NE(paths[0], paths[1]);
    for (int i = 0; i < 2; ++i)
    {
        const QJsonObject source = m_data.Clips(numbers[i])[0];
        EXPECT_EQ(Sha256(m_data.Served(source, "PROXY")), Sha256(Downloaded(paths[i]))) << paths[i];
        // The XML must carry the base name that was chosen for the video:
        // ".../CONTENTS/PROXY/X.MP4" is cut before "/PROXY/" and becomes
        // ".../CONTENTS/CLIP/X.xml".
        const std::string xml = paths[i].substr(0, paths[i].find("/PROXY/")) + "/CLIP/" +
                                QFileInfo(QString::fromStdString(paths[i])).completeBaseName().toStdString() + ".xml";
        EXPECT_EQ(m_data.Served(source, "CLIP"), Downloaded(xml)) << xml;
    }
    // Both rows are reset, then the first gets its old path back while its status stays None. The
    // second clip starts without a path, so the run has to work out its name again and must arrive
    // at the same one.
    for (long long clipId : clips)
        SetClip(clipId, ClipStatus::None, 0, 0, "");
    SetClip(clips[0], ClipStatus::None, 0, 0, paths[0].c_str());
    EXPECT_EQ(S_OK, Run(clips[1]));
    EXPECT_EQ(paths[1], Clips(second)[0]->AssetPath());
}

} // namespace
