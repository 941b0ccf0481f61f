/*
 * Runs ProxyShotTranscode against shots, files and database rows that ShotTranscoderFixture sets
 * up, with either the real ffmpeg or a shell script in its place. A test adds a shot, may then
 * change its row or the settings, calls Run and checks the returned result beside the files left
 * in the shot's transcode folder. Changed rows must be saved to the repository, and changed
 * settings applied, before Run. Two tests go round Run: one judges single ffmpeg lines through
 * TranscodeFfmpegRunner, the other calls SortClips on a task that is not started.
 */
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <thread>

#include "Path.h"
#include "Service/Media/ProxyShotTranscode.h"
#include "Service/Media/TranscodeFfmpegRunner.h"
#include "ShotTranscoderFixture.h"
#include "Trellick/Model/ModelResult.h"

using namespace Trellick::Model::Service;
using namespace Trellick::Model::Repository;

namespace {

class ShotTranscoderTest : public ShotTranscoderFixture
{
protected:
    // Makes a new task for each call, starts it, polls until it finishes and returns its result.
    // Failures are recorded with EXPECT, so a result comes back even when the start fails or the
    // time runs out, and the caller's own checks still run.
    ProxyShotTranscode::TranscodeResult Run(long long shotId, TransType transType, bool cancelSoon = false)
    {
        ProxyShotTranscode task(*m_manager, "ProxyShotTranscode(1)");
        task.SetInput(shotId, transType);
        EXPECT_EQ(S_OK, task.Start());
        if (cancelSoon)
        {
            // The 300 ms let the task launch its ffmpeg first, so that the stop meets a running
            // process and not one still to be started.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            task.Stop(-1);
        }
        // 1200 turns of 50 ms give the task at least 60 s, which is longer than the 30 s for which
        // the scripts below sleep.
        for (int i = 0; i < 1200 && !task.IsFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(task.IsFinished());
        task.Stop(-1);
        return task.Result();
    }

    // Takes a path relative to the fixture's root, as in "download/a/transcode/S.mp4".
    bool Exists(const std::string& relative) const { return QFileInfo::exists(QString::fromStdString(Path(relative))); }
};

// One output format: the name the result must give, the file to probe, and the text the probe must
// hold.
struct FormatCase
{
    TransType type;
    const char* fileName;
    const char* probed; // the playlist's first segment for HLS
    const char* formatName;
};

// Each format from a shot of two clips, joined first into a temporary file.
TEST_F(ShotTranscoderTest, TranscodesEachFormatFromJoinedClips)
{
    const FormatCase cases[] = {
        {TransType::HLS, "S.m3u8", "S_0000.m2ts", "format_name=mpegts"},
        {TransType::MP4, "S.mp4", "S.mp4", "format_name=mov,mp4"},
        {TransType::MXF, "S.mxf", "S.mxf", "format_name=mxf"},
    };
    // Each format gets a shot and folder of its own, shot10, shot11 and shot12, so no case finds
    // the output or the temp folder of the one before.
    long long shotId = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        const std::string folder = "shot" + std::to_string(shotId);
        AddShot(shotId, folder, 2);
        const auto result = Run(shotId, c.type);
        EXPECT_EQ(S_OK, result.hr);
        EXPECT_EQ(shotId, result.shotId);
        EXPECT_EQ(std::to_string(shotId), result.shotNumber);
        EXPECT_EQ(c.fileName, result.fileName);
        EXPECT_EQ(c.type, result.transType);
        EXPECT_TRUE(Exists("download/" + folder + "/transcode/" + c.fileName));
        // The name alone does not prove the format, so the container is probed too, and both the
        // picture and the sound must have come through.
        const std::string probe = Probe(Path("download/" + folder + "/transcode/" + c.probed));
        EXPECT_NE(std::string::npos, probe.find(c.formatName)) << probe;
        EXPECT_NE(std::string::npos, probe.find("codec_type=video")) << probe;
        EXPECT_NE(std::string::npos, probe.find("codec_type=audio")) << probe;
        EXPECT_FALSE(Exists("download/" + folder + "/transcode/temp"));
        ++shotId;
    }
}

// A shot whose row names an existing combined file is transcoded from it,
// without a temporary join; a clip path holding a quote joins all the same.
TEST_F(ShotTranscoderTest, UsesCombinedFileAndQuotesClipPaths)
{
    AddShot(1, "it's shot", 2);
    // Clip 0 doubles as the combined file. The row names it below, which is what makes the task
    // take it instead of joining the clips.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path("download/it's shot/C1_0.MP4")),
                            QString::fromStdString(Path("download/it's shot/S.MP4"))));
    auto row = Row(1);
    row->SetFileName("S.MP4");
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    auto result = Run(1, TransType::MP4);
    EXPECT_EQ(S_OK, result.hr);
    EXPECT_FALSE(Exists("download/it's shot/transcode/temp"));
    EXPECT_NE(std::string::npos, Probe(Path("download/it's shot/transcode/S.mp4")).find("codec_type=video"));

    // With the file name emptied the same shot goes through the join. S.mp4 is still there from
    // the first run, so this output becomes S_1.mp4.
    row->SetFileName("");
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    result = Run(1, TransType::MP4);
    EXPECT_EQ(S_OK, result.hr);
    EXPECT_EQ("S_1.mp4", result.fileName);
    EXPECT_NE(std::string::npos, Probe(Path("download/it's shot/transcode/S_1.mp4")).find("codec_type=audio"));
}

// Names are found by testing the transcode directory (the stand-in ffmpeg
// writes nothing).
TEST_F(ShotTranscoderTest, ChoosesFreeOutputNames)
{
    AddShot(1, "a", 1);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path("download/a/C1_0.MP4")),
                            QString::fromStdString(Path("download/a/S.MP4"))));
    auto row = Row(1);
    row->SetFileName("S.MP4");
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    // As the script leaves no file behind, the names taken are just those that touch makes, and
    // two runs in a row do not disturb each other.
    m_settings.ffmpegPath = FakeFfmpeg("exit 0");
    ApplySettings();
    auto touch = [&](const std::string& name) {
        QFile file(QString::fromStdString(Path("download/a/transcode/" + name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // Opening a QFile for writing does not create its folder, so the folder must exist before the
    // first touch.
    QDir().mkpath(QString::fromStdString(Path("download/a/transcode")));

    auto result = Run(1, TransType::MP4);
    EXPECT_EQ(S_OK, result.hr);
    EXPECT_EQ("S.mp4", result.fileName);
    touch("S.mp4");
    EXPECT_EQ("S_1.mp4", Run(1, TransType::MP4).fileName);
    touch("S_1.mp4");
    EXPECT_EQ("S_2.mp4", Run(1, TransType::MP4).fileName);
    // A file with the bare name S makes the base itself taken. The base becomes S_1, and as
    // S_1.mp4 exists too, the MP4 is numbered again to S_1_1.mp4. No S_1.mxf exists, so the MXF
    // below keeps S_1.
    touch("S");
    EXPECT_EQ("S_1_1.mp4", Run(1, TransType::MP4).fileName);
    EXPECT_EQ("S_1.mxf", Run(1, TransType::MXF).fileName);
    EXPECT_TRUE(Exists("download/a/transcode/S.mp4")); // existing files are kept
}

// A clip recorded downloaded whose file holds fewer bytes than the service
// stated is not joined for a transcode, even where ffmpeg joins the cut file
// without a word (its last bytes gone): no output, and the clip counts as
// one that cannot be opened.
TEST_F(ShotTranscoderTest, ClipCutShortIsNotTranscoded)
{
    // Shot 31 loses half of its first clip, shot 32 half of its second, and shot 33 just the end
    // of its second. The check must therefore cover each clip of a shot and small losses as well
    // as large ones.
    const struct
    {
        long long shotId;
        int clip;
        bool half; // else all but the last 100 bytes
    } cases[] = {{31, 0, true}, {32, 1, true}, {33, 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shotId);
        const std::string folder = "cut" + std::to_string(c.shotId);
        AddShot(c.shotId, folder, 2);
        QFile file(QString::fromStdString(
            Path("download/" + folder + "/C" + std::to_string(c.shotId) + "_" + std::to_string(c.clip) + ".MP4")));
        ASSERT_TRUE(file.resize(c.half ? file.size() / 2 : file.size() - 100));

        const auto result = Run(c.shotId, TransType::MP4);
        EXPECT_EQ(MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN, result.hr);
        EXPECT_FALSE(Exists("download/" + folder + "/transcode/S.mp4"));
    }
}

TEST_F(ShotTranscoderTest, FailsEarlyWithoutSpaceOrOutsideTheDownloadTree)
{
    // 1LL << 60 is about 1.15e18, more than the disk can offer, so the run must end with the
    // storage error before it writes any output.
    AddShot(1, "a", 1, "S", 1LL << 60);
    EXPECT_EQ(MODEL_E_STORAGE_LESS_TRANSCODE, Run(1, TransType::MP4).hr);
    EXPECT_FALSE(Exists("download/a/transcode/S.mp4"));

    AddShot(2, "b", 1);
    auto row = Row(2);
    // This asset path climbs out of the download tree. The run must refuse it and must not create
    // the folder it points to.
    row->SetAssetPath("../../escape");
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    EXPECT_EQ(MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE, Run(2, TransType::MP4).hr);
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath("../escape")));

    // Here the clip name, not the folder, holds the climbing path. That is no error: the run
    // succeeds, but the output name may hold no slash and the file must lie in the shot's own
    // transcode folder.
    AddShot(3, "c", 1, "../../up");
    const auto result = Run(3, TransType::MP4);
    EXPECT_EQ(S_OK, result.hr);
    EXPECT_EQ(std::string::npos, result.fileName.find('/'));
    EXPECT_TRUE(Exists("download/c/transcode/" + result.fileName));
}

TEST_F(ShotTranscoderTest, MapsFfmpegErrorLines)
{
    struct Case
    {
        const char* line;
        HRESULT hr;
    };
    // Two rows pin down the matching. A line with both "Permission denied" and "Invalid argument"
    // counts as the permission error, and "no space" in small letters is not recognised, since
    // case matters. S_OK means that the line names no known error.
    const Case cases[] = {
        {"x: No space left on device", MODEL_E_STORAGE_LESS_TRANSCODE},
        {"Permission denied / Invalid argument", MODEL_E_FFMPEG_PERMISSION_DENIED},
        {"Invalid data found when processing input", MODEL_E_FFMPEG_INVALID_DATA},
        {"Invalid argument", MODEL_E_FFMPEG_INVALID_ARGUMENT},
        {"Impossible to open 'a.ts'", MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN},
        {"Device not configured", MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE},
        {"no space left on device", S_OK},
        {"something else", S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hr, TranscodeFfmpegRunner::JudgeLine(c.line)) << c.line;

    appfw::logging::LoggerHelper log;
    TranscodeFfmpegRunner runner(log, [] { return false; });
    // Lines without any known error give the unexpected code. In the second list two lines are
    // known, and the earlier one, "Invalid argument", decides over the later "No space left on
    // device".
    EXPECT_EQ(MODEL_E_FFMPEG_UNEXPECTED, runner.JudgeLines({"a", "b"}));
    EXPECT_EQ(MODEL_E_FFMPEG_INVALID_ARGUMENT, runner.JudgeLines({"x", "Invalid argument", "No space left on device"}));
}

// ffmpeg's own error output ends the run with the mapped code and leaves the
// partial output; a stop kills ffmpeg and removes what it wrote.
TEST_F(ShotTranscoderTest, JudgesRealOutputAndCancels)
{
    AddShot(1, "a", 1);
    QFile bad(QString::fromStdString(Path("download/a/S.MP4")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Plain text under a video's name makes the real ffmpeg report invalid data by itself.
    bad.write("this is not a video\n");
    bad.close();
    auto row = Row(1);
    row->SetFileName("S.MP4");
    ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    auto result = Run(1, TransType::MXF);
    EXPECT_EQ(MODEL_E_FFMPEG_INVALID_DATA, result.hr);
    // After this failure the result still carries the source's name, S.MP4, and no new name ending
    // in .mxf.
    EXPECT_EQ("S.MP4", result.fileName);

    // The empty loop leaves the last argument, the output path, in $last. The exec turns the shell
    // into the sleep, so killing the started process leaves no sleeping child behind.
    m_settings.ffmpegPath = FakeFfmpeg("for last; do :; done\necho partial > \"$last\"\nexec sleep 30");
    ApplySettings();
    result = Run(1, TransType::MP4, true);
    // S_FALSE marks a cancelled run, apart from both success and the error codes.
    EXPECT_EQ(S_FALSE, result.hr);
    EXPECT_FALSE(Exists("download/a/transcode/S.mp4"));

    // The script prints its one error and then sleeps, so the code comes from that line. It names
    // two errors, and permission wins as in the table of MapsFfmpegErrorLines.
    m_settings.ffmpegPath = FakeFfmpeg("echo 'x: Permission denied, Invalid argument' >&2\nexec sleep 30");
    ApplySettings();
    EXPECT_EQ(MODEL_E_FFMPEG_PERMISSION_DENIED, Run(1, TransType::MP4).hr);

    // A line of context some time before the line that names the error.
    m_settings.ffmpegPath =
        FakeFfmpeg("echo '[mov @ 0x1] moov atom not found' >&2\nsleep 1\necho 'S.MP4: Invalid data found' >&2\nexit 1");
    ApplySettings();
    EXPECT_EQ(MODEL_E_FFMPEG_INVALID_DATA, Run(1, TransType::MP4).hr);

    // Failing without a word is no success: what it left is no transcode.
    m_settings.ffmpegPath = FakeFfmpeg("for last; do :; done\necho partial > \"$last\"\nexit 3");
    ApplySettings();
    EXPECT_EQ(MODEL_E_FFMPEG_UNEXPECTED, Run(1, TransType::MP4).hr);
}

// An HLS run whose playlist names an empty segment fails and removes the
// playlist with every segment it names.
TEST_F(ShotTranscoderTest, EmptyHlsSegmentFailsTheRun)
{
    AddShot(1, "a", 1);
    // The playlist names two segments; the first gets data and the second is created with no
    // bytes. The script itself ends without an error, so the failure has to come from looking at
    // the segments.
    m_settings.ffmpegPath = FakeFfmpeg(
        "for last; do :; done\ndir=$(dirname \"$last\")\n"
        "printf '#EXTM3U\\nS_0000.m2ts\\nS_0001.m2ts\\n' > \"$last\"\n"
        "echo data > \"$dir/S_0000.m2ts\"\n: > \"$dir/S_0001.m2ts\"");
    ApplySettings();
    EXPECT_EQ(MODEL_E_STORAGE_LESS_TRANSCODE, Run(1, TransType::HLS).hr);
    EXPECT_FALSE(Exists("download/a/transcode/S.m3u8"));
    EXPECT_FALSE(Exists("download/a/transcode/S_0000.m2ts"));
    EXPECT_FALSE(Exists("download/a/transcode/S_0001.m2ts"));
    EXPECT_FALSE(Exists("download/a/transcode/temp"));
}

// A clip name of any length: the output is named after it cut to leave room
// for the numbering and the segment names that ffmpeg adds.
TEST_F(ShotTranscoderTest, LongClipNamesLeaveRoomForSegmentNames)
{
    // The loop adds three bytes at a time and stops at exactly 300, or 100 letters, which is
    // beyond the 255 bytes that common file systems allow for one name.
    std::string clipName;
    while (clipName.size() < 300)
        clipName += "\xE6\x98\xA0"; // three bytes a letter
    AddShot(1, "a", 2, clipName);
    const std::string base = util::Path::toFolderName(clipName);
    // Two runs are made on purpose: the second finds the first playlist and must add _1. Its
    // segments add _0000 to that, which makes the longest name, and it must still fit.
    for (const std::string& expected : {base + ".m3u8", base + "_1.m3u8"})
    {
        const auto result = Run(1, TransType::HLS);
        EXPECT_EQ(S_OK, result.hr);
        EXPECT_EQ(expected, result.fileName);
        EXPECT_TRUE(Exists("download/a/transcode/" + expected));
    }
    EXPECT_TRUE(Exists("download/a/transcode/" + base + "_1_0000.m2ts"));
}

TEST_F(ShotTranscoderTest, SortsClipsAlongTheirChain)
{
    AddShot(1, "a", 3);
    // This task is not started; it serves only to call SortClips directly.
    ProxyShotTranscode task(*m_manager, nullptr);
    // Gives the row its first clip id and the clips their own and next ids, sorts, and returns the
    // result code and the clip ids in their new order, such as "0:b a c ". The links must hold a
    // pair for each of the shot's three clips, since they are read by index.
    auto order = [&](const char* first, std::vector<std::pair<const char*, const char*>> links) {
        auto row = Row(1);
        row->SetGlobalClipID(first);
        ComPtr<IRepositoryDataList> clips;
        EXPECT_EQ(S_OK, m_repository->GetClips(1, &clips));
        for (int i = 0; i < clips->GetCount(); ++i)
        {
            ComPtr<IProxyClipData> clip;
            clips->GetAt(i)->QueryInterface(IID_IProxyClipData, reinterpret_cast<void**>(&clip));
            clip->SetNextGlobalClipID(links[i].second);
            clip->SetGlobalClipID(links[i].first);
        }
        std::string text = std::to_string(task.SortClips(row, clips)) + ":";
        for (int i = 0; i < clips->GetCount(); ++i)
        {
            ComPtr<IProxyClipData> clip;
            clips->GetAt(i)->QueryInterface(IID_IProxyClipData, reinterpret_cast<void**>(&clip));
            text += clip->GlobalClipID();
            text += " ";
        }
        return text;
    };
    // "C" finds c, whose next id "A" finds a, which leads to b, and b's empty next id ends the
    // chain. Ids are thus compared without regard to case.
    EXPECT_EQ("0:c a b ", order("C", {{"a", "b"}, {"b", ""}, {"c", "A"}}));
    // The chain covers b and a only. Clip c, which nothing links to, stays in the list behind
    // them, and the sort still succeeds.
    EXPECT_EQ("0:b a c ", order("b", {{"a", ""}, {"b", "a"}, {"c", ""}}));
    // Here a leads to b and b back to a. The sort must end rather than go round for ever: it
    // returns an error, and the list then holds just a and b.
    EXPECT_EQ(std::to_string(MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN) + ":a b ",
              order("a", {{"a", "b"}, {"b", "a"}, {"c", ""}}));
}

} // namespace
