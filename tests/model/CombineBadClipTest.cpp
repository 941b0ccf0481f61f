#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "BadClipCombineFixture.h"
#include "ShotClips.h"
#include "ShotCombinerTestFixture.h"
#include "Trellick/Model/ModelResult.h"

using namespace Trellick::Model::Repository;
using namespace Trellick::Model::Service;

// A downloaded clip whose file is not what the service sent (a sign-in page
// in place of the video, a body cut short under a Content-Length that said
// so, a file of another size than the one stated): the combine fails, its
// row shows the failure, and the clip is put back to be fetched on the next
// request of its shot. Good clips stay, whatever made the combine fail.
namespace {

class CombineBadClipTest : public BadClipCombineFixture<ShotCombinerTestFixture>
{
protected:
    // A downloaded shot of two real proxies, each recorded with its size.
    long long DownloadedShot(const std::string& number)
    {
        const auto [first, second] = ProxyPair();
        const std::string folder = "shot" + number;
        EXPECT_TRUE(Place(first, folder + "/a.MP4"));
        EXPECT_TRUE(Place(second, folder + "/b.MP4"));
        const long long shotId = AddDownloadShot(number.c_str(), "A", folder.c_str(), ShotStatus::Downloaded);
        AddClip(shotId, 1, "A", "B", (folder + "/a.MP4").c_str(), SizeOf(folder + "/a.MP4"));
        AddClip(shotId, 2, "B", "", (folder + "/b.MP4").c_str(), SizeOf(folder + "/b.MP4"));
        AddMetadata(shotId, ("Clip" + number).c_str(), "", "");
        for (const auto& clip : ShotClips(m_repository.Get(), shotId))
        {
            clip->SetStatus(ClipStatus::Downloaded);
            clip->SetDownloadSize(clip->ContentSize());
            EXPECT_EQ(S_OK, m_repository->UpdateClip(clip->Id(), clip, nullptr, 0));
        }
        ComPtr<IProxyShotData> shot;
        EXPECT_EQ(S_OK, m_repository->GetShot(shotId, &shot));
        shot->SetStatus(ShotStatus::Downloaded);
        EXPECT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Status));
        return shotId;
    }
};

TEST_F(CombineBadClipTest, BadClipIsFetchedAgainAndTheRowShowsTheFailure)
{
    const struct
    {
        const char* name;
        // Makes clip b's file bad; returns the size its row then states.
        std::function<long long(QFile&)> spoil;
        bool fakeFfmpeg;   // an ffmpeg that fails on every input
        bool putBack;      // clip b is to be fetched again
    } cases[] = {
        {"sign-in page recorded as the clip",
         [](QFile& file) {
             const QByteArray page = "<html><body><form>Sign in to continue</form></body></html>\n";
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write(page);
             file.close();
             return static_cast<long long>(page.size());
         },
         false, true},
        {"body 1000 bytes short under a length that said so",
         [](QFile& file) {
             file.resize(file.size() - 1000);
             return file.size();
         },
         false, true},
        {"not of the size the service stated", [](QFile& file) {
             const long long stated = file.size();
             file.resize(stated / 2);
             return stated;
         },
         false, true},
        {"good clips and an ffmpeg that fails", [](QFile& file) { return file.size(); }, true, false},
        {"good clips and an ffmpeg that calls every input unreadable", [](QFile& file) { return file.size(); },
         true, false},
    };
    ASSERT_NO_FATAL_FAILURE(StartCombine(*m_manager));
    int number = 40;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_combineEvents.Clear();
        const std::string says = std::string(c.name).find("unreadable") != std::string::npos
                                     ? "Invalid data found when processing input"
                                     : "something odd";
        m_settings.ffmpegPath = c.fakeFfmpeg ? FakeFfmpeg(("echo '" + says + "' >&2; exit 1").c_str())
                                             : "/usr/bin/ffmpeg";
        ApplySettings();

        const std::string folder = "shot" + std::to_string(++number);
        const long long shotId = DownloadedShot(std::to_string(number));
        QFile file(QString::fromStdString(m_settings.downloadDirectory + "/" + folder + "/b.MP4"));
        const long long stated = c.spoil(file);
        ComPtr<IProxyClipData> bad = ShotClips(m_repository.Get(), shotId)[1];
        bad->SetContentSize(stated);
        bad->SetDownloadSize(stated);
        ASSERT_EQ(S_OK, m_repository->UpdateClip(bad->Id(), bad, nullptr, 0));

        ASSERT_TRUE(CombineFails(*m_manager, shotId));
        EXPECT_EQ(ShotStatus::None, Row(shotId)->Status());
        for (const std::string& line : m_combineEvents.Lines())
            EXPECT_NE(std::to_string(shotId) + " Unknown", line) << "a failure shows as one";

        const auto clips = ShotClips(m_repository.Get(), shotId);
        EXPECT_EQ(ClipStatus::Downloaded, clips[0]->Status()) << "a good clip stays";
        EXPECT_TRUE(FilesIn(folder).contains("a.MP4"));
        ComPtr<IProxyShotData> shot;
        ASSERT_EQ(S_OK, m_repository->GetShot(shotId, &shot));
        if (c.putBack)
        {
            EXPECT_EQ(ClipStatus::None, clips[1]->Status());
            EXPECT_EQ(0, clips[1]->DownloadSize());
            EXPECT_EQ(0, clips[1]->ContentSize());
            EXPECT_FALSE(FilesIn(folder).contains("b.MP4")) << "the bad file is gone";
            EXPECT_EQ(ShotStatus::None, shot->Status()) << "the shot is no longer downloaded";
        }
        else
        {
            EXPECT_EQ(ClipStatus::Downloaded, clips[1]->Status());
            EXPECT_EQ(stated, clips[1]->DownloadSize());
            EXPECT_TRUE(FilesIn(folder).contains("b.MP4"));
            EXPECT_EQ(ShotStatus::Downloaded, shot->Status());
            const auto lines = m_combineEvents.Lines();
            EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                          return line.rfind("error ", 0) == 0;
                      })) << "the combine's error, once";
            // Every clip is whole: the box says that the tool failed, in its words.
            char error[32];
            std::snprintf(error, sizeof(error), "error 0x%08X", static_cast<unsigned>(MODEL_E_FFMPEG_FAILED));
            EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string(error) + " " + says))
                << ::testing::PrintToString(lines);
        }
    }
}

// The same clip, put back after each of three failed combines in a row: its
// shot is held after the third, as a suspended shot is, until a new request.
TEST_F(CombineBadClipTest, ShotIsHeldAfterThreePutBacksInARow)
{
    ASSERT_NO_FATAL_FAILURE(StartCombine(*m_manager));
    const long long shotId = DownloadedShot("60");
    const std::string path = m_settings.downloadDirectory + "/shot60/b.MP4";
    const QByteArray page = "<html><body><form>Sign in to continue</form></body></html>\n";
    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE(round);
        // The clip comes back as the page again and the shot is downloaded.
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(page);
        file.close();
        ComPtr<IProxyClipData> bad = ShotClips(m_repository.Get(), shotId)[1];
        bad->SetStatus(ClipStatus::Downloaded);
        bad->SetContentSize(page.size());
        bad->SetDownloadSize(page.size());
        ASSERT_EQ(S_OK, m_repository->UpdateClip(bad->Id(), bad, nullptr, 0));
        ComPtr<IProxyShotData> shot;
        ASSERT_EQ(S_OK, m_repository->GetShot(shotId, &shot));
        shot->SetStatus(ShotStatus::Downloaded);
        ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Status));
        shot.Reset();
        m_combineEvents.Clear();

        ASSERT_TRUE(CombineFails(*m_manager, shotId));
        EXPECT_EQ(ClipStatus::None, ShotClips(m_repository.Get(), shotId)[1]->Status()) << "put back";
        ASSERT_EQ(S_OK, m_repository->GetShot(shotId, &shot));
        EXPECT_EQ(round == 3, shot->SuspendFlag());
        EXPECT_EQ(ShotStatus::None, shot->Status());
        // The combine's error follows its status: the box of the third says
        // the shot is held, for a web page in place of the video.
        char held[32];
        std::snprintf(held, sizeof(held), "error 0x%08X", static_cast<unsigned>(MODEL_E_SHOT_HELD_PAGE));
        std::string told;
        ASSERT_TRUE(::WaitFor(
            [&] {
                for (const std::string& line : m_combineEvents.Lines())
                {
                    if (line.rfind("error ", 0) == 0)
                        told = line;
                }
                return !told.empty();
            },
            std::chrono::seconds(30)));
        EXPECT_EQ(round == 3, told == held) << told;
    }
}

} // namespace
