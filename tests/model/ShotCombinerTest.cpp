#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <thread>

#include "ReadOnlyFolder.h"
#include "Service/Media/ProxyShotCombiner.h"
#include "Service/Media/ShotClips.h"
#include "ShotCombinerTestFixture.h"
#include "Trellick/Model/ModelResult.h"

using namespace Trellick::Model::Repository;
using Trellick::Model::Service::ProxyShotCombiner;
using Trellick::Model::Service::ShotClips;

namespace {

class ShotCombinerTest : public ShotCombinerTestFixture
{
protected:
    // The clips of the shot after sorting, by GlobalClipID.
    std::vector<std::string> Sorted(long long shotId, HRESULT expected)
    {
        ProxyShotCombiner combiner(*m_manager, nullptr);
        ComPtr<IRepositoryDataList> clips;
        EXPECT_EQ(S_OK, m_repository->GetClips(shotId, &clips));
        EXPECT_EQ(expected, combiner.SortClips(Row(shotId), clips));
        std::vector<std::string> ids;
        for (int i = 0; i < clips->GetCount(); ++i)
        {
            ComPtr<IProxyClipData> clip;
            ComPtr<IRepositoryData>(clips->GetAt(i)).As(IID_IProxyClipData, clip);
            ids.push_back(clip->GlobalClipID());
        }
        return ids;
    }

    // One combine of the shot on the task's own thread, as the service runs it.
    ProxyShotCombiner::CombineResult RunTask(long long shotId)
    {
        ProxyShotCombiner combiner(*m_manager, "ProxyShotCombiner(1)");
        combiner.shotId = shotId;
        combiner.manual = true;
        EXPECT_EQ(S_OK, combiner.Start());
        while (!combiner.IsFinished())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        combiner.Stop(-1); // joins the finished thread
        return combiner.result;
    }

    QStringList WorkFiles() { return QDir(QString::fromStdString(m_settings.workDirectory)).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(ShotCombinerTest, SortsClipsAlongTheirChain)
{
    // Index order 1, 2, 3; chain 3 -> 1 -> 2, identifiers differing in case.
    const long long chained = AddDownloadShot("1", "gc3");
    AddClip(chained, 1, "GC1", "gc2");
    AddClip(chained, 2, "gc2", "");
    AddClip(chained, 3, "Gc3", "GC1");
    EXPECT_EQ((std::vector<std::string>{"Gc3", "GC1", "gc2"}), Sorted(chained, S_OK));

    // A chain that ends early continues with the remaining clip of the lowest index.
    const long long twoChains = AddDownloadShot("2", "b");
    AddClip(twoChains, 1, "a", "");
    AddClip(twoChains, 2, "b", "");
    AddClip(twoChains, 3, "c", "");
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), Sorted(twoChains, S_OK));

    const long long single = AddDownloadShot("3", "ONLY");
    AddClip(single, 1, "only", "");
    EXPECT_EQ((std::vector<std::string>{"only"}), Sorted(single, S_FALSE)) << "a single clip that is the whole chain";
}

// A chain that names a clip the shot lacks, or runs back, fails as a clip
// file that cannot be opened; one clip is checked as many are.
TEST_F(ShotCombinerTest, BrokenChainFailsBeforeAnyFileIsWritten)
{
    const long long missing = AddDownloadShot("4", "a");
    AddClip(missing, 1, "a", "nowhere");
    AddClip(missing, 2, "b", "");
    EXPECT_EQ((std::vector<std::string>{"a"}), Sorted(missing, MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN));

    const long long cycle = AddDownloadShot("5", "a2");
    AddClip(cycle, 1, "a2", "b2");
    AddClip(cycle, 2, "b2", "a2");
    Sorted(cycle, MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN);

    const long long notTop = AddDownloadShot("8", "top");
    AddClip(notTop, 1, "second", "");
    EXPECT_TRUE(Sorted(notTop, MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN).empty());

    const long long topAlone = AddDownloadShot("9", "top");
    AddClip(topAlone, 1, "top", "second");
    EXPECT_EQ((std::vector<std::string>{"top"}), Sorted(topAlone, MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN));

    const ProxyShotCombiner::CombineResult result = RunTask(cycle);
    EXPECT_EQ(MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN, result.hr);
    EXPECT_EQ("5", result.shotNumber);
    EXPECT_TRUE(WorkFiles().isEmpty()) << "the list file is never written";
    EXPECT_TRUE(FilesIn("shot").isEmpty());
}

TEST_F(ShotCombinerTest, NamesTheFileByTheRuleAndKeepsItInTheShotFolder)
{
    const long long shotId = AddDownloadShot("6", "a");
    ProxyShotCombiner combiner(*m_manager, nullptr);
    struct Case
    {
        int rule;
        const char* specified;
        const char* clipName;
        const char* userClipName;
        const char* createDate;
        const char* expected;
    };
    const Case cases[] = {
        {1, "", "A001C001", "Interview", "", "A001C001"},
        {2, "", "A001C001", "Interview", "", "Interview"},
        {2, "", "A001C001", "", "", "A001C001"},
        {3, "", "", "", "2024-01-02T03:04:05+09:00", "F_20240102030405"},
        {3, "Cam", "", "", "2024-01-02 03:04:05", "Cam_20240102030405"},
        {3, "Cam", "", "", "not a date", "Cam_20231112131415"}, // the row's creation time
        // Names from the service never leave the shot's folder.
        {1, "", "../../etc/passwd", "", "", "_._etc_passwd"},
        {2, "", "x", "a/b\\c", "", "a_b_c"},
        {3, "../up", "", "", "2024-01-02 03:04:05", "_up_20240102030405"},
    };
    for (const Case& c : cases)
    {
        m_settings.fileNameRule = c.rule;
        m_settings.specifiedName = c.specified;
        ApplySettings();
        AddMetadata(shotId, c.clipName, c.userClipName, c.createDate);
        EXPECT_EQ(c.expected, combiner.GetShotFileName(Row(shotId))) << "rule " << c.rule << " " << c.clipName;
    }
}

TEST_F(ShotCombinerTest, ConcatLinesQuoteEveryFileName)
{
    std::string line;
    ASSERT_TRUE(ShotClips::ToConcatLine("/d/It's here.MP4", line));
    EXPECT_EQ("file 'file:/d/It'\\''s here.MP4'\n", line);
    EXPECT_FALSE(ShotClips::ToConcatLine("/d/a.MP4'\nfile '/etc/passwd", line));
    EXPECT_FALSE(ShotClips::ToConcatLine("/d/a\r.MP4", line));
}

TEST_F(ShotCombinerTest, JoinsTwoProxiesIntoOneFile)
{
    const auto [first, second] = ProxyPair();
    // A name with an apostrophe and blanks must reach ffmpeg as it is.
    ASSERT_TRUE(Place(first, "shot/CONTENTS/PROXY/it's one.MP4"));
    ASSERT_TRUE(Place(second, "shot/CONTENTS/PROXY/two.MP4"));
    const long long shotId = AddDownloadShot("7", "C1");
    AddClip(shotId, 1, "C2", "", "shot/CONTENTS/PROXY/two.MP4");
    AddClip(shotId, 2, "C1", "C2", "shot/CONTENTS/PROXY/it's one.MP4");
    AddMetadata(shotId, "A001C001", "", "");

    const ProxyShotCombiner::CombineResult result = RunTask(shotId);
    ASSERT_EQ(S_OK, result.hr);
    EXPECT_EQ(shotId, result.shotId);
    EXPECT_EQ("7", result.shotNumber);
    EXPECT_TRUE(result.manual);
    EXPECT_EQ("A001C001.MP4", result.fileName);
    const double expected = Duration(first) + Duration(second);
    const double combined = Duration(m_settings.downloadDirectory + "/shot/A001C001.MP4");
    EXPECT_NEAR(expected, combined, 0.2);
    EXPECT_TRUE(WorkFiles().isEmpty()) << "the list file is deleted";

    // The name is taken now: the next combine numbers its file and keeps the first.
    const ProxyShotCombiner::CombineResult again = RunTask(shotId);
    ASSERT_EQ(S_OK, again.hr);
    EXPECT_EQ("A001C001(1).MP4", again.fileName);
    EXPECT_NEAR(expected, Duration(m_settings.downloadDirectory + "/shot/A001C001.MP4"), 0.2);
}

// A shot folder that takes no more files once the combine has begun: ffmpeg
// fails with a text of its own ("Read-only file system"), and the combine
// fails as its output destination's, which the window names, not as an
// unexpected error.
TEST_F(ShotCombinerTest, FolderThatTurnsReadOnlyFailsAsTheOutputDestination)
{
    const auto [first, second] = ProxyPair();
    ASSERT_TRUE(Place(first, "shot/CONTENTS/PROXY/one.MP4"));
    const long long shotId = AddDownloadShot("10", "C1");
    AddClip(shotId, 1, "C1", "", "shot/CONTENTS/PROXY/one.MP4");
    AddMetadata(shotId, "A001C001", "", "");
    // ffmpeg itself, once the test has made the folder read-only.
    const std::string go = m_directory.filePath("go").toStdString();
    m_settings.ffmpegPath = FakeFfmpeg(("for i in $(seq 600); do [ -e '" + go +
                                        "' ] && break; sleep 0.05; done\nexec /usr/bin/ffmpeg \"$@\"")
                                           .c_str());
    ApplySettings();

    ProxyShotCombiner combiner(*m_manager, "ProxyShotCombiner(1)");
    combiner.shotId = shotId;
    ASSERT_EQ(S_OK, combiner.Start());
    const QString output = QString::fromStdString(m_settings.downloadDirectory + "/shot/A001C001.MP4");
    for (int i = 0; i < 3000 && !QFile::exists(output) && !combiner.IsFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(QFile::exists(output)) << "the combine makes its file before ffmpeg writes it";
    ReadOnlyFolder readOnly(m_settings.downloadDirectory + "/shot");
    QFile(QString::fromStdString(go)).open(QIODevice::WriteOnly);
    while (!combiner.IsFinished())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    combiner.Stop(-1);
    if (!readOnly.Active())
        GTEST_SKIP() << readOnly.Why();

    EXPECT_EQ(MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE, combiner.result.hr);
}

} // namespace
