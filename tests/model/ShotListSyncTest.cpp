#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "DownloadManagerFixture.h"
#include "OwnSimulatedService.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"

using namespace DownloadManagerTesting;
using appfw::net::HttpRequestType;

namespace {

QJsonArray DatasetShots()
{
    QFile file(QString::fromStdString(SimulatedService::DataDir() + "/dataset.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object().value("shots").toArray();
}

std::string Utf8(const QJsonValue& value)
{
    return value.toString().toStdString();
}

// The shot monitor's registration against the simulated service.
class ShotListSyncTest : public DownloadManagerFixture
{
protected:
    // Scripted downloads that only record the clip as downloaded.
    void UseInstantDownloads()
    {
        m_pManager->SetScript([](ScriptedClipDownloader& downloader) {
            if (!downloader.Identify())
                return MODEL_E_NOT_FOUND;
            downloader.MarkDownloaded(10);
            return S_OK;
        });
    }


    // The service's entry of a shot, as a walk reads it.
    ComPtr<Trellick::SDK::IShotEntryElement> ListedEntry(int number)
    {
        ComPtr<Trellick::SDK::IDataElementList> shots;
        EXPECT_TRUE(SUCCEEDED(LoggedInWebService(m_url)->GetShotList(
            1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, Trellick::SDK::SortItem::None,
            Trellick::SDK::SortOrder::None, nullptr, nullptr, &shots, nullptr)));
        for (int i = 0; shots && i < shots->GetElementCount(); ++i)
        {
            ComPtr<Trellick::SDK::IShotEntryElement> entry;
            shots->GetElement(i)->QueryInterface(Trellick::SDK::IID_IShotEntryElement,
                                                 reinterpret_cast<void**>(&entry));
            if (entry && std::to_string(number) == entry->GetTitle())
                return entry;
        }
        return ComPtr<Trellick::SDK::IShotEntryElement>();
    }

    void ForgetRows()
    {
        for (const char* sql : {"DELETE FROM Clip", "DELETE FROM Metadata", "DELETE FROM Shot"})
            ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(sql, nullptr));
    }

    int CountLogs(const std::string& text)
    {
        int count = 0;
        for (const auto& line : m_pLog->Lines())
            count += line.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // A walk on a busy machine takes seconds: a few of them get minutes.
    bool WaitForFinishedWalks(int walks)
    {
        return WaitFor(
            [&] {
                int finished = 0;
                for (const auto& line : m_pLog->Lines())
                    finished += line.message == "Finish update shot list." ? 1 : 0;
                return finished >= walks;
            },
            std::chrono::minutes(2));
    }

    // Every data set shot has its rows as the service describes it.
    void ExpectRegistered(const QJsonArray& shots)
    {
        for (const QJsonValue& value : shots)
        {
            const QJsonObject data = value.toObject();
            const int number = data.value("number").toInt();
            SCOPED_TRACE(number);
            auto shot = ShotByNumber(number);
            ASSERT_TRUE(shot);
            EXPECT_EQ(m_url + "Shots/" + std::to_string(number), shot->Name());
            EXPECT_EQ(!data.value("published").isNull(), shot->Published());
            EXPECT_EQ(Utf8(data.value("global_shot_id")), shot->GlobalShotID());
            EXPECT_NE(0, shot->CreateDateAndTime().year);
            EXPECT_EQ(ShotStatus::None, shot->Status());

            ComPtr<IProxyMetadata> metadata;
            ASSERT_EQ(S_OK, m_repository->GetMetadata(shot->Id(), &metadata));
            EXPECT_EQ(Utf8(data.value("author")), metadata->Author());

            const QJsonArray clipData = data.value("clips").toArray();
            EXPECT_EQ(Utf8(clipData[0].toObject().value("meta").toObject().value("ModelName")),
                      metadata->DeviceModelName());
            const auto clips = Clips(shot->Id());
            ASSERT_EQ(static_cast<size_t>(clipData.size()), clips.size());
            for (int i = 0; i < clipData.size(); ++i)
            {
                const QJsonObject clip = clipData[i].toObject();
                EXPECT_EQ(m_url + "Clips/" + std::to_string(clip.value("number").toInt()), clips[i]->Name());
                EXPECT_EQ(i, clips[i]->Index());
                EXPECT_EQ(Utf8(clip.value("name")), clips[i]->ClipName());
                EXPECT_EQ(Utf8(clip.value("global_clip_id")), clips[i]->GlobalClipID());
                const QJsonValue next = clip.value("next");
                EXPECT_EQ(next.isNull() ? std::string() : Utf8(next.toObject().value("gid")),
                          clips[i]->NextGlobalClipID());
                EXPECT_EQ(ClipStatus::None, clips[i]->Status());
            }
        }
    }
};

TEST_F(ShotListSyncTest, RegistersEveryListedShotWithItsMetadataAndClips)
{
    Configure(SimulatedService::Url());
    UseInstantDownloads();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitForFinishedWalks(2));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    const QJsonArray shots = DatasetShots();
    ExpectRegistered(shots);
    EXPECT_EQ(shots.size(), CountRows("Shot"));
    EXPECT_EQ(shots.size(), CountRows("Metadata"));
    EXPECT_FALSE(LogHas("Failed to register"));
    // Nothing was requested, so nothing was reported.
    EXPECT_TRUE(m_listener.Statuses().empty());
}

TEST_F(ShotListSyncTest, RowWithoutCreationDateIsRefilledInPlace)
{
    Configure(SimulatedService::Url());
    InjectWebService(m_url);
    // A row registered when no creation date was known, then downloaded and suspended.
    auto shot = NewShot((m_url + "Shots/1002").c_str());
    shot->SetStatus(ShotStatus::Downloading);
    shot->SetAssetPath("20240301/unknown");
    shot->SetSuspendFlag(true);
    ASSERT_EQ(S_OK, m_repository->SetShot(shot));
    const long long id = shot->Id();

    for (int walk = 0; walk < 2; ++walk)
        ASSERT_EQ(S_OK, m_pManager->UpdateShotList());

    auto refilled = Shot(id);
    EXPECT_NE(0, refilled->CreateDateAndTime().year);
    EXPECT_EQ(Utf8(DatasetShot(1002).value("global_shot_id")), refilled->GlobalShotID());
    EXPECT_EQ(ShotStatus::Downloading, refilled->Status());
    EXPECT_STREQ("20240301/unknown", refilled->AssetPath());
    EXPECT_TRUE(refilled->SuspendFlag());
    EXPECT_EQ(2u, Clips(id).size());
    EXPECT_EQ(DatasetShots().size(), CountRows("Shot"));
    EXPECT_FALSE(LogHas("Failed to register shot to database."));
}

// A row without creation date is refilled at every walk, while the dispatch
// completes the shot and the user suspends it: what they write meanwhile stays.
TEST_F(ShotListSyncTest, RefillRacingASuspendAndACompletionKeepsWhatTheyWrote)
{
    Configure(SimulatedService::Url());
    InjectWebService(m_url);
    const ComPtr<Trellick::SDK::IShotEntryElement> entry = ListedEntry(1002);
    ASSERT_TRUE(entry);
    const std::string name = m_url + "Shots/1002";
    ASSERT_EQ(S_OK, m_repository->SetShot(NewShot(name.c_str())));
    const long long id = ShotByNumber(1002)->Id();

    std::atomic<bool> done{false};
    std::atomic<int> refills{0};
    std::thread walk([&] {
        auto undated = NewShot(name.c_str());
        while (!done)
        {
            EXPECT_LE(0, m_pManager->RegisterShotEntry(entry, name, false, nullptr));
            // The service's entry has a creation date: take it away again, so
            // that the next walk refills the row once more.
            m_repository->UpdateShot(id, undated, ProxyShotDataProperty::CreateDateAndTime);
            ++refills;
        }
    });

    int lost = 0;
    for (int round = 0; round < 300 && lost == 0; ++round)
    {
        const bool odd = round % 2 != 0;
        const std::string assetPath = "20240301/" + std::to_string(round);
        auto written = NewShot(name.c_str());
        written->SetStatus(odd ? ShotStatus::Downloaded : ShotStatus::Downloading);
        written->SetAssetPath(assetPath.c_str());
        written->SetSuspendFlag(false);
        const ProxyShotDataProperty download[] = {ProxyShotDataProperty::Status, ProxyShotDataProperty::AssetPath,
                                                  ProxyShotDataProperty::SuspendFlag};
        ASSERT_EQ(S_OK, m_repository->UpdateShot(id, written, download, 3));
        if (odd)
            ASSERT_EQ(S_OK, m_manager->SuspendShotDownload(1002));

        // Two refills more: one that may have read the row before these
        // writes, and one that began after them.
        const int before = refills;
        ASSERT_TRUE(WaitFor([&] { return refills >= before + 2; }));
        auto row = Shot(id);
        lost += row->Status() != written->Status() || assetPath != row->AssetPath() || row->SuspendFlag() != odd;
    }
    done = true;
    walk.join();
    EXPECT_EQ(0, lost);
    EXPECT_EQ(1, CountRows("Shot"));
}

// Entries whose title is no shot number are passed over; a shot whose clip
// feed fails is passed over too, and the walk goes on with the others. When
// every clip feed fails, the walk ends after a few.
TEST_F(ShotListSyncTest, BadEntriesAndAFailingClipFeedPassOnlyThemselvesOver)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    InjectWebService(m_url);
    const QJsonArray shots = DatasetShots();
    int clips = 0;
    for (const QJsonValue& shot : shots)
        clips += shot.toObject().value("clips").toArray().size();
    const int clipsOf1002 = DatasetShot(1002).value("clips").toArray().size();

    const struct
    {
        const char* rule;
        const char* title; // the bad entry's title, or null for a good one
    } cases[] = {
        {"rest/shots/atom=retitle:1002:-1", "-1"},
        {"rest/shots/atom=retitle:1002:", ""},
        {"rest/shots/atom=retitle:1002:0", "0"},
        {"rest/shots/atom=retitle:1002:01002", "01002"},
        {"rest/shots/atom=retitle:1002:1002x", "1002x"},
        {"rest/shots/atom=retitle:1002:2147483648", "2147483648"},
        {"rest/shots/1002/atom=garbage", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rule);
        ForgetRows();
        server.Admin(HttpRequestType::DELETE, "faults");
        server.Admin(HttpRequestType::POST, "faults", c.rule);
        const int passedOver = CountLogs("Shot entry without a shot number is passed over.");

        EXPECT_EQ(S_OK, m_pManager->UpdateShotList());
        if (c.title != nullptr)
        {
            EXPECT_FALSE(ShotByNumber(1002));
            EXPECT_EQ(0, QueryNumber(("SELECT COUNT(*) FROM Shot WHERE Name='" + m_url + "Shots/" + c.title + "'")
                                         .c_str()));
            EXPECT_EQ(shots.size() - 1, CountRows("Shot"));
            EXPECT_EQ(passedOver + 1, CountLogs("Shot entry without a shot number is passed over."));
        }
        else
        {
            ASSERT_TRUE(ShotByNumber(1002));
            EXPECT_TRUE(Clips(ShotByNumber(1002)->Id()).empty());
            EXPECT_EQ(shots.size(), CountRows("Shot"));
        }
        EXPECT_EQ(clips - clipsOf1002, CountRows("Clip"));
    }

    ForgetRows();
    server.Admin(HttpRequestType::DELETE, "faults");
    server.Admin(HttpRequestType::POST, "faults", "rest/shots/*/atom=garbage");
    EXPECT_EQ(E_FAIL, m_pManager->UpdateShotList());
    EXPECT_EQ(3, CountRows("Shot"));
    EXPECT_EQ(0, CountRows("Clip"));
}

// Shots that the service lists but no longer has (their clip feeds answer
// 404): as for any failing clip feed, three in a row end a walk, the walk of
// the waiting requests too, and the log says why.
TEST_F(ShotListSyncTest, ShotsTheServiceNoLongerHasEndTheWalksAfterThree)
{
    OwnSimulatedService server("", {"--fault", "rest/shots/atom=entries:40"});
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    InjectWebService(m_url);

    EXPECT_EQ(static_cast<HRESULT>(0xA0050015), m_pManager->UpdateShotList());
    EXPECT_EQ(3, CountLogs("Failed to get clip entries.(0xA0050015)"));
    EXPECT_EQ(3, CountLogs("404 Not Found"));

    std::vector<ShotDownloadRequest> requests;
    for (int number = 900001; number <= 900040; ++number)
        requests.push_back(ShotDownloadRequest{number, true, false, 0});
    EXPECT_EQ(static_cast<HRESULT>(0xA0050015), m_pManager->RegistRequestShots(requests));
    EXPECT_EQ(6, CountLogs("Failed to get clip entries.(0xA0050015)"));
    EXPECT_EQ(40u, requests.size()) << "none of them was registered";
}

// The automatic range holds thousands of shots that the service lists but
// does not have, and each status event keeps the monitor waiting a moment,
// as the window does: a stop is carried out at the next shot, not after the
// whole range.
TEST_F(ShotListSyncTest, StopIsCarriedOutInTheMiddleOfALargeAutomaticRange)
{
    OwnSimulatedService server("", {"--fault", "rest/shots/atom=entries:3000"});
    ASSERT_FALSE(server.Url().empty());
    ProxyDownloadSettings settings = Settings(server.Url());
    settings.autoDownload = true;
    m_url = settings.url;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    UseInstantDownloads();
    std::atomic<int> requesting{0};
    m_listener.SetStatusHook([&](const StatusEvent& event) {
        if (event.shotNumber > 900000 && event.status == DownloadStatus::Requesting)
            ++requesting;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitFor([&] { return requesting.load() >= 20; }));

    const int atStop = requesting.load();
    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_LT(requesting.load(), atStop + 10) << "requests made after the stop was asked for";
    EXPECT_LT(atStop, 2000) << "the range was requested whole before the stop";
}

// A service whose every page says that page 1 follows: each walk ends after
// the last page that brings shots, registers them all and serves the requests.
TEST_F(ShotListSyncTest, NextLinkThatLoopsBackEndsTheWalk)
{
    OwnSimulatedService server("", {"--fault", "rest/shots/atom=nextloop"});
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    UseInstantDownloads();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitForFinishedWalks(2));
    ASSERT_EQ(S_OK, m_manager->DownloadShot(1001, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(1001, DownloadStatus::Downloaded));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    EXPECT_EQ(DatasetShots().size(), CountRows("Shot"));
    EXPECT_TRUE(LogHas("Shot list page brings nothing new"));
    // A walk reads the pages with shots and one more; the pages that the
    // shots' published state asks for end where they link back.
    const int walks = CountLogs("Start update shot list.");
    int listPages = 0;
    for (const QJsonObject& request : server.Requests("rest/shots/atom"))
        listPages += request.value("params").toObject().contains("global_shot_id") ? 0 : 1;
    EXPECT_LE(listPages, 3 * walks);
}

// Clips whose numbers another shot registered give a shot no Clip row of its
// own: requested, it waits for its clips and is never recorded as downloaded.
TEST_F(ShotListSyncTest, ShotWhoseClipsBelongToAnotherIsNeverComplete)
{
    OwnSimulatedService server("", {"--fault", "rest/shots/1004/atom=alias:rest/shots/1001/atom"});
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    UseInstantDownloads();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitForFinishedWalks(1));
    ASSERT_TRUE(ShotByNumber(1004));
    ASSERT_TRUE(ShotByNumber(1004)->Published());
    EXPECT_TRUE(Clips(ShotByNumber(1004)->Id()).empty());

    // The shot without clips is expanded first, the other one after it.
    ASSERT_EQ(S_OK, m_manager->DownloadShot(1004, true, true));
    ASSERT_EQ(S_OK, m_manager->DownloadShot(1001, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(1001, DownloadStatus::Downloaded));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    const auto statuses = m_listener.StatusesOf(1004);
    EXPECT_EQ(statuses.end(), std::find(statuses.begin(), statuses.end(), DownloadStatus::Downloaded));
    EXPECT_NE(ShotStatus::Downloaded, ShotByNumber(1004)->Status());
    EXPECT_EQ(1, CountRows("DownloadShot"));
    EXPECT_TRUE(LogHas("Shot has no clips; it waits for them."));
}

TEST_F(ShotListSyncTest, AutomaticRangeRequestsExactlyItsShots)
{
    ProxyDownloadSettings settings = Settings(SimulatedService::Url());
    settings.autoDownload = true;
    settings.autoDownloadFrom = {2024, 3, 2, 10, 0, 0, 540}; // the time of the first day plays no part
    settings.autoDownloadTo = {2024, 3, 3, 0, 0, 0, 540};
    m_url = settings.url;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    UseInstantDownloads();

    std::set<int> inRange;
    std::set<int> outside;
    for (const QJsonValue& value : DatasetShots())
    {
        const std::string day = Utf8(value.toObject().value("uploaded")).substr(0, 10);
        const int number = value.toObject().value("number").toInt();
        (day >= "2024-03-02" && day <= "2024-03-03" ? inRange : outside).insert(number);
    }
    ASSERT_FALSE(inRange.empty());
    ASSERT_EQ(S_OK, m_manager->Start());
    // Published shots complete; unpublished ones wait with their clips on disk.
    ASSERT_TRUE(WaitFor([&] {
        for (int number : inRange)
        {
            auto shot = ShotByNumber(number);
            if (!shot)
                return false;
            if (shot->Published() ? shot->Status() != ShotStatus::Downloaded
                                  : shot->Status() != ShotStatus::Downloading)
                return false;
            for (const auto& clip : Clips(shot->Id()))
            {
                if (clip->Status() != ClipStatus::Downloaded)
                    return false;
            }
        }
        return true;
    }));
    ASSERT_TRUE(WaitForFinishedWalks(2));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    for (int number : inRange)
    {
        SCOPED_TRACE(number);
        const auto statuses = m_listener.StatusesOf(number);
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(DownloadStatus::Requesting, statuses.front());
        const bool published = !DatasetShot(number).value("published").isNull();
        EXPECT_EQ(published, std::count(statuses.begin(), statuses.end(), DownloadStatus::Downloaded) == 1);
    }
    for (int number : outside)
    {
        SCOPED_TRACE(number);
        EXPECT_TRUE(m_listener.StatusesOf(number).empty());
        EXPECT_EQ(ShotStatus::None, ShotByNumber(number)->Status());
        for (const auto& clip : Clips(ShotByNumber(number)->Id()))
            EXPECT_EQ(ClipStatus::None, clip->Status());
    }
}

TEST_F(ShotListSyncTest, UnknownShotWaitsUntilTheServiceListsIt)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    UseInstantDownloads();
    // However slow the walks, the shot is not given up before it is listed.
    m_pManager->SetRegistrationWaitLimit(std::chrono::minutes(10));
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitForFinishedWalks(1));

    const int next = server.AdminJson(HttpRequestType::GET, "state").value("shots").toArray().last().toInt() + 1;
    ASSERT_EQ(S_OK, m_manager->DownloadShot(next, true, true));
    ASSERT_EQ(1u, m_listener.Statuses().size());
    EXPECT_EQ(-1, m_listener.Statuses()[0].shotId);
    EXPECT_EQ(DownloadStatus::Requesting, m_listener.Statuses()[0].status);
    bool waiting = false;
    ASSERT_EQ(S_OK, m_manager->GetIsShotDLWait(next, waiting));
    EXPECT_TRUE(waiting);
    ASSERT_TRUE(WaitForFinishedWalks(3)); // looked for, not found, still waiting
    ASSERT_EQ(S_OK, m_manager->GetIsShotDLWait(next, waiting));
    EXPECT_TRUE(waiting);

    const QJsonObject added = server.AdminJson(HttpRequestType::POST, "shots", R"({"clips": 2, "published": true})");
    ASSERT_EQ(next, added.value("number").toInt());
    ASSERT_TRUE(m_listener.WaitForStatus(next, DownloadStatus::Downloaded));
    const auto statuses = m_listener.StatusesOf(next);
    EXPECT_EQ((std::vector<DownloadStatus>{DownloadStatus::Requesting, DownloadStatus::Requesting,
                                           DownloadStatus::Requested, DownloadStatus::Downloading,
                                           DownloadStatus::Downloaded}),
              statuses);
    EXPECT_EQ(2u, Clips(ShotByNumber(next)->Id()).size());
    ASSERT_EQ(S_OK, m_manager->GetIsShotDLWait(next, waiting));
    EXPECT_FALSE(waiting);
}

TEST_F(ShotListSyncTest, ShotTheServiceNeverListsIsGivenUp)
{
    Configure(SimulatedService::Url());
    UseInstantDownloads();
    m_pManager->SetRegistrationWaitLimit(std::chrono::milliseconds(1500));
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(99999, true, false));
    ASSERT_TRUE(m_listener.WaitForStatus(99999, DownloadStatus::Unknown));
    ASSERT_TRUE(WaitFor([&] { return !m_listener.Errors().empty(); }));
    EXPECT_EQ(std::vector<int>{MODEL_E_NOT_FOUND}, m_listener.Errors());
    bool waiting = true;
    ASSERT_EQ(S_OK, m_manager->GetIsShotDLWait(99999, waiting));
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(LogHas("Not found shot on Zephrant server. : ShotNumber=99999"));
}

TEST_F(ShotListSyncTest, StopInTheMiddleOfAWalkThenStartAgain)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    server.Admin(HttpRequestType::POST, "faults", "rest/shots/*/atom=delay:150");
    Configure(server.Url());
    UseInstantDownloads();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitFor([&] { return CountRows("Clip") >= 6; }));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    const long long shotsAtStop = CountRows("Shot");
    EXPECT_LT(shotsAtStop, DatasetShots().size());

    server.Admin(HttpRequestType::DELETE, "faults");
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitForFinishedWalks(1));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    // Nothing twice, nothing lost, the rows of the first run kept.
    ExpectRegistered(DatasetShots());
    EXPECT_EQ(DatasetShots().size(), CountRows("Shot"));
    EXPECT_EQ(DatasetShots().size(), CountRows("Metadata"));
    EXPECT_EQ(QueryNumber("SELECT COUNT(DISTINCT Name) FROM Clip"), CountRows("Clip"));
}

// A shot feed that answers after more than a second comes from a slow service,
// not a dead one: the first walk reads it and registers every shot.
TEST_F(ShotListSyncTest, ShotFeedThatAnswersLateIsStillRead)
{
    OwnSimulatedService server("", {"--fault", "GET rest/shots/atom=delay:1200@3"});
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    UseInstantDownloads();
    ASSERT_EQ(S_OK, m_manager->Start());
    std::string firstEnd;
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& line : m_pLog->Lines())
        {
            if (line.message.find("update shot list.") != std::string::npos &&
                line.message != "Start update shot list.")
            {
                firstEnd = line.message;
                return true;
            }
        }
        return false;
    }));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    EXPECT_EQ("Finish update shot list.", firstEnd);
    EXPECT_FALSE(LogHas("Failed to get shot list"));
    ExpectRegistered(DatasetShots());
}

TEST_F(ShotListSyncTest, WalksWriteOnlyWhatChanged)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    InjectWebService(m_url);
    ASSERT_EQ(S_OK, m_pManager->UpdateShotList());
    // Every later write of a Shot or Metadata row leaves a mark.
    for (const char* sql : {"CREATE TABLE Writes(What TEXT)",
                            "CREATE TRIGGER ShotWritten AFTER UPDATE ON Shot BEGIN INSERT INTO Writes VALUES('Shot'); END",
                            "CREATE TRIGGER MetadataWritten AFTER UPDATE ON Metadata BEGIN "
                            "INSERT INTO Writes VALUES('Metadata'); END"})
        ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(sql, nullptr));

    ASSERT_EQ(S_OK, m_pManager->UpdateShotList());
    EXPECT_EQ(0, CountRows("Writes"));

    // The place a user edited on the service reaches the row at the next walk.
    const int clip = DatasetShot(1010).value("clips").toArray()[0].toObject().value("number").toInt();
    ComPtr<Trellick::SDK::IWebService> webService = LoggedInWebService(m_url);
    ComPtr<Trellick::SDK::IClipMetadata> edited;
    ASSERT_EQ(S_OK, webService->GetClipMetadata(clip, &edited));
    edited->SetPlaceName("Quai d'Orsay");
    ASSERT_EQ(S_OK, webService->SetClipMetadata(clip, edited));

    ASSERT_EQ(S_OK, m_pManager->UpdateShotList());
    EXPECT_EQ(1, CountRows("Writes"));
    ComPtr<IProxyMetadata> metadata;
    ASSERT_EQ(S_OK, m_repository->GetMetadata(ShotByNumber(1010)->Id(), &metadata));
    EXPECT_STREQ("Quai d'Orsay", metadata->PlaceName());
}

TEST_F(ShotListSyncTest, ShotFirstSeenUnpublishedCompletesOncePublished)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url()); // the real clip downloaders
    ASSERT_EQ(S_OK, m_manager->Start());
    const QJsonObject added = server.AdminJson(HttpRequestType::POST, "shots", R"({"clips": 2, "published": false})");
    const int number = added.value("number").toInt();
    ASSERT_NE(0, number);
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
    ASSERT_TRUE(WaitFor([&] {
        auto shot = ShotByNumber(number);
        if (!shot)
            return false;
        const auto clips = Clips(shot->Id());
        return clips.size() == 2 && clips[0]->Status() == ClipStatus::Downloaded &&
               clips[1]->Status() == ClipStatus::Downloaded;
    }));
    EXPECT_FALSE(ShotByNumber(number)->Published());
    EXPECT_EQ(ShotStatus::Downloading, ShotByNumber(number)->Status());

    server.Admin(HttpRequestType::POST, "shots/" + std::to_string(number) + "/publish", R"({"published": true})");
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));
    EXPECT_TRUE(ShotByNumber(number)->Published());
    EXPECT_EQ(ShotStatus::Downloaded, ShotByNumber(number)->Status());
    EXPECT_EQ(1, CountRows("DownloadShot"));
}

} // namespace
