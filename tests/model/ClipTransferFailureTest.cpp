#include "ClipTransferFixture.h"

using namespace ClipDownloaderTesting;

namespace {

// A file that cannot be fetched, whatever the service answers for it, fails
// its clip alone after a few attempts: the run ends (its slot goes to the
// next clip), the shot is not suspended and no failure of the network is
// reported, and the clip waits to be tried again later.
TEST_F(ClipTransferTest, FileThatFailsAgainAndAgainFailsItsClipAloneAfterAFewAttempts)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string proxy = FilePath(source, "PROXY");
    for (const char* rule : {"redirect", "status:404", "status:503"})
    {
        SCOPED_TRACE(rule);
        m_server->Admin(HttpRequestType::DELETE, "faults");
        AddFault("GET " + proxy + "=" + rule);
        SetClip(clipId, ClipStatus::None, 0, 0);
        const size_t asked = Requests(proxy).size();

        ASSERT_EQ(E_FAIL, RunWithin(clipId, kFewAttempts));
        EXPECT_EQ(asked + 5, Requests(proxy).size()) << "five attempts, then the clip's failure";
        EXPECT_FALSE(Shot(m_shotId)->SuspendFlag());
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        EXPECT_TRUE(LogHas("File transfer failed; the clip is tried again later."));
    }
}

// A clip of a shot not yet published fails like any other: once its pause is
// over it is asked for again, though the shot got no new clip meanwhile.
TEST_F(ClipTransferTest, ClipOfAShotNotYetPublishedIsAskedForAgainAfterItsPause)
{
    const int number = m_data.FindShot([](const QJsonObject& shot) {
        const QJsonArray clips = shot.value("clips").toArray();
        return !shot.value("published").isNull() && clips.size() == 1 &&
               !clips[0].toObject().value("files").toObject().contains("VIDEO");
    });
    ASSERT_NE(0, number);
    ASSERT_FALSE(m_server->Admin(HttpRequestType::POST, "shots/" + std::to_string(number) + "/publish",
                                 "{\"published\": false}")
                     .isEmpty());
    const std::string proxy = FilePath(m_data.Clips(number)[0], "PROXY");
    AddFault("GET " + proxy + "=status:503");
    const std::string failed = "File transfer failed; the clip is tried again later.";
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, false));

    ASSERT_TRUE(WaitFor([&] { return LogCount(failed) >= 1; }));
    EXPECT_TRUE(WaitFor([&] { return LogCount(failed) >= 2; }))
        << "the clip was not asked for again after its pause";
    const auto shot = ShotByNumber(number);
    ASSERT_TRUE(shot);
    EXPECT_FALSE(Shot(shot->Id())->Published());
    EXPECT_EQ(std::vector<int>{}, m_listener.Errors());
}

// Only the service's own silence is the network's failure: with the service
// away while the clip's file list is read, the clip ends after a few tries
// with the network's failure, which the window shows (and stops the
// downloads). The server of its files away while they are fetched is the
// clip's failure alone: it is tried again after its pause, with no box.
TEST_F(ClipTransferTest, OnlyTheServiceAwayEndsTheClipWithTheNetworksFailure)
{
    OwnSimulatedService files;
    ASSERT_FALSE(files.Url().empty());
    std::string filesBase = files.Url();
    filesBase.pop_back();
    files.Terminate();
    const struct
    {
        const char* away;
        QStringList args;
        bool serviceAway;
        HRESULT result;
        const char* logLine;
    } cases[] = {
        {"the service, while the file list is read", {}, true, appfw::net::AFW_NETWORK_E_CONNECTION_REFUSED, nullptr},
        {"the server of the files", {"--files-base", QString::fromStdString(filesBase)}, false, E_FAIL,
         "File transfer failed; the clip is tried again later."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.away);
        StartServer("", c.args);
        QJsonObject source;
        const long long clipId = FirstClip(m_data, source);
        if (c.serviceAway)
            m_server->Terminate();

        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(c.result,
                  Run(clipId, [&] { return std::chrono::steady_clock::now() - started > std::chrono::seconds(20); }));
        EXPECT_FALSE(Shot(m_shotId)->SuspendFlag());
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        if (c.logLine != nullptr)
        {
            EXPECT_TRUE(LogHas(c.logLine));
        }
    }
}

TEST_F(ClipTransferTest, ShotChangesOfOthersDuringTheRunSurviveItsFinalWrite)
{
    SlowFileServer files(SimulatedService::DataDir(), 8192, 50);
    StartServer("", {"--files-base", QString::fromStdString(files.Base())});
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    auto shot = Shot(m_shotId);
    shot->SetPublished(false);
    shot->SetStatus(ShotStatus::Downloading);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(m_shotId, shot, nullptr, 0));

    HRESULT result = E_FAIL;
    std::thread run([&] { result = Run(clipId); });
    // The shot list synchronisation publishes the shot while its top clip downloads.
    EXPECT_TRUE(Eventually([&] { return Clips(m_shotId)[0]->DownloadSize() > 0; }));
    shot->SetPublished(true);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(m_shotId, shot, ProxyShotDataProperty::Published));
    run.join();

    ASSERT_EQ(S_OK, result);
    const auto after = Shot(m_shotId);
    EXPECT_TRUE(after->Published());
    EXPECT_EQ(ShotStatus::Downloading, after->Status());
    // What the top clip's document tells of the shot is written.
    EXPECT_EQ(source.value("global_shot_id").toString().toStdString(), after->GlobalShotID());
}

} // namespace
