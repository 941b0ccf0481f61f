#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <thread>

#include "Service/Media/FfmpegRunner.h"
#include "Service/Media/ProxyShotCombiner.h"
#include "ShotCombinerTestFixture.h"
#include "Trellick/Model/ModelResult.h"
#include "WaitFor.h"

using namespace Trellick::Model::Repository;
using Trellick::Model::Service::FfmpegRunner;
using Trellick::Model::Service::ProxyShotCombiner;

namespace {

TEST(FfmpegErrorTextTest, MapsTheFirstKnownTextOfALine)
{
    const HRESULT fullDisk = MODEL_E_STORAGE_LESS_COMBINE;
    const struct
    {
        const char* line;
        HRESULT expected;
    } cases[] = {
        {"av_interleaved_write_frame(): No space left on device", fullDisk},
        {"x.mp4: Invalid argument", MODEL_E_FFMPEG_INVALID_ARGUMENT},
        {"l.txt: Invalid data found when processing input", MODEL_E_FFMPEG_INVALID_DATA},
        {"Device not configured", MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE},
        {"[concat @ 0x1] Impossible to open 'file:/a.MP4'", MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN},
        {"out.mp4: Permission denied", MODEL_E_FFMPEG_PERMISSION_DENIED},
        // Within one line the earlier text of the table wins.
        {"Invalid data found; Invalid argument", MODEL_E_FFMPEG_INVALID_ARGUMENT},
        {"Permission denied, No space left on device", fullDisk},
        {"invalid argument", S_OK}, // case matters
        {"moov atom not found", S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FfmpegRunner::GetErrorCode(c.line, fullDisk)) << c.line;
    EXPECT_EQ(MODEL_E_STORAGE_LESS_TRANSCODE,
              FfmpegRunner::GetErrorCode("No space left on device", MODEL_E_STORAGE_LESS_TRANSCODE));
}

class ShotCombinerFfmpegTest : public ShotCombinerTestFixture
{
protected:
    // A shot of two clips; the first file is placed from source (if any).
    long long ShotOfTwo(const char* number, const std::string& firstSource, const std::string& secondSource)
    {
        const std::string folder = std::string("shot") + number;
        if (!firstSource.empty())
        {
            EXPECT_TRUE(Place(firstSource, folder + "/a.MP4"));
        }
        EXPECT_TRUE(Place(secondSource, folder + "/b.MP4"));
        const long long shotId = AddDownloadShot(number, "A", folder.c_str());
        AddClip(shotId, 1, "A", "B", (folder + "/a.MP4").c_str());
        AddClip(shotId, 2, "B", "", (folder + "/b.MP4").c_str());
        AddMetadata(shotId, "Combined", "", "");
        return shotId;
    }

    // Starts a combine of the shot on the task's thread; stopAfterMs >= 0 stops it after that time.
    ProxyShotCombiner::CombineResult RunTask(long long shotId, int stopAfterMs = -1)
    {
        ProxyShotCombiner combiner(*m_manager, "ProxyShotCombiner(1)");
        combiner.shotId = shotId;
        EXPECT_EQ(S_OK, combiner.Start());
        if (stopAfterMs >= 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(stopAfterMs));
        }
        else
        {
            // Far beyond any case's run, so that a hang fails here with its
            // shot instead of at the suite's limit.
            EXPECT_TRUE(WaitFor([&] { return combiner.IsFinished(); }, std::chrono::minutes(3)))
                << "the combine of shot " << shotId << " did not end within 3 minutes";
        }
        combiner.Stop(-1); // after a finished run this only joins the thread
        return combiner.result;
    }

    bool LeftNothing(long long shotId)
    {
        const std::string folder = Row(shotId)->AssetPath();
        const bool noOutput = !FilesIn(folder).contains("Combined.MP4");
        const bool noList = QDir(QString::fromStdString(m_settings.workDirectory + "/" +
                                                        Trellick::Model::Service::ProxyCombineManager::kWorkFolderName))
                                .entryList(QDir::Files)
                                .isEmpty();
        return noOutput && noList;
    }
};

TEST_F(ShotCombinerFfmpegTest, RealFfmpegFailuresGiveTheirCodes)
{
    const auto [first, second] = ProxyPair();

    // A clip cut in the middle of its media data.
    QFile source(QString::fromStdString(first));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const std::string cut = m_root + "/cut.MP4";
    QFile truncated(QString::fromStdString(cut));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(source.read(source.size() / 2));
    truncated.close();
    const long long cutShot = ShotOfTwo("1", cut, second);
    const ProxyShotCombiner::CombineResult cutResult = RunTask(cutShot);
    // Its bytes show it cut (its boxes run past its end): the join does not
    // run, as for a clip that cannot be opened.
    EXPECT_EQ(MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN, cutResult.hr) << std::hex << cutResult.hr;
    EXPECT_EQ("", cutResult.fileName) << "the row's stored name";
    EXPECT_TRUE(LeftNothing(cutShot));

    // A shot that names no first clip lacks it, as a shot lacking any clip:
    // nothing is joined, not an empty list that ffmpeg would call invalid data.
    const long long noTop = ShotOfTwo("4", first, second);
    ComPtr<IProxyDownloadShotData> row = Row(noTop);
    row->SetGlobalClipID("");
    ASSERT_EQ(S_OK, m_repository->UpdateDownloadShot(noTop, row, ProxyDownloadShotDataProperty::GlobalClipID));
    EXPECT_EQ(MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN, RunTask(noTop).hr);
    EXPECT_TRUE(LeftNothing(noTop));

    // A clip file that is not there.
    const long long missingShot = ShotOfTwo("2", "", second);
    EXPECT_EQ(MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN, RunTask(missingShot).hr);
    EXPECT_TRUE(LeftNothing(missingShot));

    // No ffmpeg at the configured path.
    m_settings.ffmpegPath = m_root + "/no-ffmpeg";
    ApplySettings();
    const long long noFfmpeg = ShotOfTwo("3", first, second);
    EXPECT_EQ(MODEL_E_NOT_FOUND, RunTask(noFfmpeg).hr);
    EXPECT_TRUE(LeftNothing(noFfmpeg)) << "the empty output file is deleted again";
}

TEST_F(ShotCombinerFfmpegTest, OutputLinesAndExitDecideTheResult)
{
    const auto [first, second] = ProxyPair();
    // The clips are whole: what ffmpeg cannot read or do is its own failure,
    // told in its own words (the line that names it, else its last, else its exit).
    const struct
    {
        const char* script;
        HRESULT expected;
        const char* toolMessage;
    } cases[] = {
        {"echo 'x: Invalid argument'; echo 'No space left on device' >&2", MODEL_E_FFMPEG_INVALID_ARGUMENT, ""},
        {"echo 'something odd'", MODEL_E_FFMPEG_FAILED, "something odd"},
        // A line of context some time before the line that names the error.
        {"echo '[mov @ 0x1] moov atom not found' >&2; sleep 1; echo 'a.MP4: Invalid data found' >&2; exit 1",
         MODEL_E_FFMPEG_FAILED, "a.MP4: Invalid data found"},
        {"echo 'odd, still working' >&2; sleep 1; exit 0", MODEL_E_FFMPEG_FAILED, "odd, still working"},
        {"echo 'write: No space left on device' >&2; exec sleep 30", MODEL_E_STORAGE_LESS_COMBINE, ""},
        // Silent, but failed: whatever it left is no combined file.
        {"exit 3", MODEL_E_FFMPEG_FAILED, "ffmpeg ended with exit code 3."},
    };
    int number = 10;
    for (const auto& c : cases)
    {
        m_settings.ffmpegPath = FakeFfmpeg(c.script);
        ApplySettings();
        const long long shotId = ShotOfTwo(std::to_string(++number).c_str(), first, second);
        const ProxyShotCombiner::CombineResult result = RunTask(shotId);
        EXPECT_EQ(c.expected, result.hr) << c.script;
        EXPECT_EQ(c.toolMessage, result.toolMessage) << c.script;
        EXPECT_TRUE(LeftNothing(shotId)) << c.script;
    }

    // A program that cannot be run is no success either.
    m_settings.ffmpegPath = FakeFfmpeg("exit 0");
    QFile::setPermissions(QString::fromStdString(m_settings.ffmpegPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ApplySettings();
    const long long notRunnable = ShotOfTwo("19", first, second);
    EXPECT_TRUE(FAILED(RunTask(notRunnable).hr));
    EXPECT_TRUE(LeftNothing(notRunnable));

    m_settings.ffmpegPath = FakeFfmpeg("exit 0");
    ApplySettings();
    const long long silent = ShotOfTwo("20", first, second);
    const ProxyShotCombiner::CombineResult result = RunTask(silent);
    EXPECT_EQ(S_OK, result.hr);
    EXPECT_EQ("Combined.MP4", result.fileName);
}

TEST_F(ShotCombinerFfmpegTest, StoppingTheTaskKillsFfmpeg)
{
    const auto [first, second] = ProxyPair();
    m_settings.ffmpegPath = FakeFfmpeg("exec sleep 30");
    ApplySettings();
    const long long shotId = ShotOfTwo("30", first, second);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(S_FALSE, RunTask(shotId, 300).hr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(LeftNothing(shotId));
}

TEST_F(ShotCombinerFfmpegTest, PathsOutsideTheDownloadFolderAreRefused)
{
    const auto [first, second] = ProxyPair();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(first), QString::fromStdString(m_root + "/outside.MP4")));
    const long long clipOutside = AddDownloadShot("40", "A", "shot40");
    AddClip(clipOutside, 1, "A", "", "../outside.MP4");
    AddClip(clipOutside, 2, "B", "", "shot40/b.MP4");
    EXPECT_EQ(AFW_E_FILE_ACCESS, RunTask(clipOutside).hr);

    const long long folderOutside = AddDownloadShot("41", "A", "../escaped");
    ASSERT_TRUE(Place(second, "shot41/b.MP4"));
    AddClip(folderOutside, 1, "A", "B", "shot41/b.MP4");
    AddClip(folderOutside, 2, "B", "", "shot41/b.MP4");
    EXPECT_EQ(MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE, RunTask(folderOutside).hr);
    EXPECT_FALSE(QDir(QString::fromStdString(m_root + "/escaped")).exists());

    // A clip identifier from the service names the list file: it stays in the work folder.
    m_settings.ffmpegPath = FakeFfmpeg("exit 0");
    ApplySettings();
    ASSERT_TRUE(Place(first, "shot42/a.MP4"));
    const long long listName = AddDownloadShot("42", "../../list", "shot42");
    AddClip(listName, 1, "../../list", "", "shot42/a.MP4");
    EXPECT_EQ(S_OK, RunTask(listName).hr);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_root + "/list.txt")));
}

} // namespace
