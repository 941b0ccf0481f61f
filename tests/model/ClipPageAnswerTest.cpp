#include "ClipDownloaderFixture.h"

using namespace ClipDownloaderTesting;
using appfw::net::HttpRequestType;

// Something in the way of the service (a sign-in portal, a web filter, a
// proxy) answers a clip's video with 200 and a page of its own, or with an
// empty body: that is never recorded as the clip. The transfer fails, the
// clip waits its pause, and once the service is reached again the user's
// request of the shot brings the served file. A page or text is told on the
// shot's row as the reason its clip does not come.
namespace {

struct PageAnswer
{
    const char* name;
    std::string fault;   // the action on the first clip's video
    bool told;           // the shot's row is told why
};

// A published two-clip shot's number, its first clip and that clip's video
// on the service; false when the data set has no such shot.
bool FirstClipVideo(const DataSet& data, int& number, QJsonObject& source, std::string& video)
{
    number = data.PublishedTwoClipShot();
    if (number == 0)
        return false;
    source = data.Clips(number)[0];
    video = source.value("files").toObject().value("PROXY").toObject().value("path").toString().toStdString();
    return true;
}

void PrintTo(const PageAnswer& answer, std::ostream* out)
{
    *out << answer.name;
}

class ClipPageAnswerTest : public ClipDownloaderFixture, public ::testing::WithParamInterface<PageAnswer>
{
};

TEST_P(ClipPageAnswerTest, IsNotRecordedAsTheClipAndTheRepairedServiceBringsTheFile)
{
    const DataSet data(SimulatedService::DataDir());
    int number = 0;
    QJsonObject source;
    std::string video;
    ASSERT_TRUE(FirstClipVideo(data, number, source, video));
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + video + "=" + GetParam().fault)});
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));

    const std::string clipName = source.value("name").toString().toStdString();
    const auto clipRow = [&]() -> ComPtr<IProxyClipData> {
        const auto shot = ShotByNumber(number);
        for (const auto& clip : shot ? Clips(shot->Id()) : std::vector<ComPtr<IProxyClipData>>())
            if (clip->ClipName() == clipName)
                return clip;
        return ComPtr<IProxyClipData>();
    };
    // The transfer of the video has ended, failed or (wrongly) recorded done.
    ASSERT_TRUE(WaitFor([&] {
        const auto clip = clipRow();
        return LogHas("Failed to download file.(") || (clip && clip->Status() == ClipStatus::Downloaded);
    }, std::chrono::minutes(2)));
    const auto clip = clipRow();
    ASSERT_TRUE(clip);
    EXPECT_NE(ClipStatus::Downloaded, clip->Status());
    EXPECT_EQ(0, clip->DownloadSize());
    const std::string local = m_downloadDirectory + "/original/CONTENTS/PROXY/" + clipName + ".MP4";
    EXPECT_EQ("", ReadFile(local)) << "nothing of the answer in the file";
    EXPECT_NE(ShotStatus::Downloaded, ShotByNumber(number)->Status());
    EXPECT_FALSE(FileExists(local)) << "no file for answers refused before their first byte";
    if (GetParam().told)
    {
        ASSERT_TRUE(WaitFor([&] { return !m_listener.ReasonsOf(number).empty(); }, std::chrono::seconds(30)));
        EXPECT_EQ(MODEL_E_PAGE_IN_PLACE_OF_VIDEO, m_listener.ReasonsOf(number).front());
    }
    else
    {
        EXPECT_TRUE(m_listener.ReasonsOf(number).empty());
    }

    // The service is reached again; the user asks for the shot (S_FALSE
    // while the clip is being asked for again after its pause).
    ASSERT_FALSE(server.Admin(HttpRequestType::DELETE, "faults").isNull());
    EXPECT_TRUE(SUCCEEDED(m_manager->DownloadShot(number, true, true)));
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));
    EXPECT_EQ(Sha256(data.Served(source, "PROXY")), Sha256(ReadFile(local)));
    const auto done = clipRow();
    EXPECT_EQ(ClipStatus::Downloaded, done->Status());
    EXPECT_EQ(static_cast<long long>(data.Served(source, "PROXY").size()), done->ContentSize());
    EXPECT_EQ(done->ContentSize(), done->DownloadSize());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClipPageAnswerTest,
    ::testing::Values(PageAnswer{"SignInPage", "page:text/html:<html><body>Please sign in</body></html>", true},
                      PageAnswer{"FilterText", "status:200:Blocked by the web filter.", true},
                      PageAnswer{"EmptyBody", "status:200", false}),
    [](const ::testing::TestParamInfo<PageAnswer>& info) { return info.param.name; });

// A web server without a type table sends the video itself as text: it is
// the clip, recorded at its first request.
TEST_F(ClipDownloaderFixture, AVideoTypedAsTextIsRecordedAtItsFirstRequest)
{
    const DataSet data(SimulatedService::DataDir());
    int number = 0;
    QJsonObject source;
    std::string video;
    ASSERT_TRUE(FirstClipVideo(data, number, source, video));
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + video + "=typed:text/plain")});
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));

    const std::string local = m_downloadDirectory + "/original/CONTENTS/PROXY/" +
                              source.value("name").toString().toStdString() + ".MP4";
    EXPECT_EQ(Sha256(data.Served(source, "PROXY")), Sha256(ReadFile(local)));
    EXPECT_EQ(1u, server.Requests(video).size());
    EXPECT_TRUE(m_listener.ReasonsOf(number).empty());
}

} // namespace
