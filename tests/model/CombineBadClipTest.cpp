#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "EventLines.h"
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

class ErrorListener : public IProxyCombineEventListener, public EventLines
{
public:
    HRESULT OnShotCombineStatusChanged(long long shotId, CombineStatus status, bool) override
    {
        return Add(std::to_string(shotId) + " " + ToCombineStatusString(status));
    }
    HRESULT OnShotCombineStatusError(long long shotId) override { return Add(std::to_string(shotId) + " Error"); }
    HRESULT OnShotCombineProgressUpdated(long long, float) override { return S_OK; }
    HRESULT OnShotCombineError(int hr) override
    {
        char text[32];
        std::snprintf(text, sizeof(text), "error 0x%08X", static_cast<unsigned>(hr));
        return Add(text);
    }
};

class CombineBadClipTest : public ShotCombinerTestFixture
{
protected:
    void SetUp() override
    {
        ShotCombinerTestFixture::SetUp();
        ASSERT_EQ(S_OK, m_manager->SetCombineEventListener(&m_listener));
    }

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
        for (const auto& clip : Clips(shotId))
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

    std::vector<ComPtr<IProxyClipData>> Clips(long long shotId)
    {
        std::vector<ComPtr<IProxyClipData>> clips;
        ComPtr<IRepositoryDataList> list;
        EXPECT_EQ(S_OK, m_repository->GetClips(shotId, &list));
        for (int i = 0; list && i < list->GetCount(); ++i)
        {
            ComPtr<IProxyClipData> clip;
            ComPtr<IRepositoryData>(list->GetAt(i)).As(IID_IProxyClipData, clip);
            clips.push_back(clip);
        }
        return clips;
    }

    ErrorListener m_listener;
};

TEST_F(CombineBadClipTest, BadClipIsFetchedAgainAndTheRowShowsTheFailure)
{
    const struct
    {
        const char* name;
        // Makes clip b's file bad; returns the size its row then states.
        std::function<long long(QFile&)> spoil;
        bool fakeFfmpeg;   // an ffmpeg that only prints a line no one knows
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
    };
    ASSERT_EQ(S_OK, m_manager->Start());
    int number = 40;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_listener.Clear();
        m_settings.ffmpegPath = c.fakeFfmpeg ? FakeFfmpeg("echo 'something odd' >&2; exit 1") : "/usr/bin/ffmpeg";
        ApplySettings();

        const std::string folder = "shot" + std::to_string(++number);
        const long long shotId = DownloadedShot(std::to_string(number));
        QFile file(QString::fromStdString(m_settings.downloadDirectory + "/" + folder + "/b.MP4"));
        const long long stated = c.spoil(file);
        ComPtr<IProxyClipData> bad = Clips(shotId)[1];
        bad->SetContentSize(stated);
        bad->SetDownloadSize(stated);
        ASSERT_EQ(S_OK, m_repository->UpdateClip(bad->Id(), bad, nullptr, 0));

        ASSERT_EQ(S_OK, m_manager->CombineShot(shotId, false, true));
        // ffmpeg's runs end by themselves; a loaded machine may take long to
        // run them. The limit only ends a test whose combine hangs.
        const std::string error = std::to_string(shotId) + " Error";
        ASSERT_TRUE(::WaitFor(
            [&] {
                const auto lines = m_listener.Lines();
                return std::find(lines.begin(), lines.end(), error) != lines.end();
            },
            std::chrono::minutes(5)))
            << ::testing::PrintToString(m_listener.Lines());
        EXPECT_EQ(ShotStatus::None, Row(shotId)->Status());
        for (const std::string& line : m_listener.Lines())
            EXPECT_NE(std::to_string(shotId) + " Unknown", line) << "a failure shows as one";

        const auto clips = Clips(shotId);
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
        }
    }
}

} // namespace
