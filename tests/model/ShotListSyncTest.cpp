/*
 * Checks what the manager's walks over the service's shot list leave in the database and report to
 * the listener. Some tests call UpdateShotList themselves on an injected web service, which gives
 * an exact number of walks; others start the manager, wait for rows, events or finished walks, and
 * stop it before the final checks. Tests that add shots, edit metadata or set faults run their own
 * service, so that the shared one keeps the data set the others count against. Rows, listener
 * events and log lines serve together as evidence.
 */
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "ShotListSyncFixture.h"
#include "Trellick/SDK/IClipMetadata.h"

using namespace DownloadManagerTesting;
using namespace ShotListSyncTesting;
using appfw::net::HttpRequestType;

namespace {

TEST_F(ShotListSyncTest, RegistersEveryListedShotWithItsMetadataAndClips)
{
    Configure(SimulatedService::Url());
    UseInstantDownloads();
    ASSERT_EQ(S_OK, m_manager->Start());
    // The second walk meets rows that the first one wrote, so the row counts below also show that
    // repeating a walk adds nothing.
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
    // Status, asset path and suspend flag are values the service's list does not supply. They are
    // set to something other than their defaults, so that a refill that overwrote them would show.
    shot->SetStatus(ShotStatus::Downloading);
    shot->SetAssetPath("20240301/unknown");
    shot->SetSuspendFlag(true);
    ASSERT_EQ(S_OK, m_repository->SetShot(shot));
    const long long id = shot->Id();

    // The first walk finds the row without a date and fills it; the second meets the same row with
    // its date. The checks below must hold after both cases.
    for (int walk = 0; walk < 2; ++walk)
        ASSERT_EQ(S_OK, m_pManager->UpdateShotList());

    // Read by the id taken before the walks: a row deleted and inserted again under another id
    // would not pass. The row count below catches the opposite mistake, a second row for shot 1002
    // beside the old one.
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

    // Both are shared between the test's thread and the walk thread, hence atomic. A refill is
    // counted after its date has been taken away again, so the count stands for complete rounds of
    // the loop below.
    std::atomic<bool> done{false};
    std::atomic<int> refills{0};
    std::thread walk([&] {
        auto undated = NewShot(name.c_str());
        while (!done)
        {
            // Any result that is not negative counts as success, S_FALSE as well as S_OK.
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
        // The path differs in each round so that stale values can be told apart. Round 7 writes
        // "20240301/7" and Downloaded; a refill that put back a whole row read earlier would
        // return "20240301/6" and Downloading.
        const std::string assetPath = "20240301/" + std::to_string(round);
        auto written = NewShot(name.c_str());
        written->SetStatus(odd ? ShotStatus::Downloaded : ShotStatus::Downloading);
        written->SetAssetPath(assetPath.c_str());
        written->SetSuspendFlag(false);
        // The dispatch's part of the row is written by naming its three properties. A write of the
        // full record would also carry the empty fields of the new record and hide what the refill
        // does.
        const ProxyShotDataProperty download[] = {ProxyShotDataProperty::Status, ProxyShotDataProperty::AssetPath,
                                                  ProxyShotDataProperty::SuspendFlag};
        ASSERT_EQ(S_OK, m_repository->UpdateShot(id, written, download, 3));
        if (odd)
        {
            // The write above clears the flag in every round, so an odd round must end suspended
            // and an even one not. That is why the flag is compared with odd below.
            ASSERT_EQ(S_OK, m_manager->SuspendShotDownload(1002));
        }

        // Two refills more: one that may have read the row before these
        // writes, and one that began after them.
        const int before = refills;
        ASSERT_TRUE(WaitFor([&] { return refills >= before + 2; }));
        auto row = Shot(id);
        // Adds 1 when any of the three values differs, which also ends the loop. The row is
        // compared after the two refills, when a late write from an old copy would have landed.
        lost += row->Status() != written->Status() || assetPath != row->AssetPath() || row->SuspendFlag() != odd;
    }
    // The walk thread loops until it sees this flag, so it has to be set before the join.
    done = true;
    walk.join();
    EXPECT_EQ(0, lost);
    EXPECT_EQ(1, CountRows("Shot"));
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
    // The counter is atomic because the test reads it while events are still coming in. The sleep
    // applies to every event, counted or not: at 2 ms each, 3000 shots with one event apiece take
    // at least 6 seconds, which leaves room for a stop in the middle.
    m_listener.SetStatusHook([&](const StatusEvent& event) {
        if (event.shotNumber > 900000 && event.status == DownloadStatus::Requesting)
            ++requesting;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitFor([&] { return requesting.load() >= 20; }));

    const int atStop = requesting.load();
    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    // The margin allows for requests made between reading the counter and the stop taking hold:
    // with 20 at the stop, up to 29 pass. The second check makes sure that the stop really came
    // midway, as the first would hold trivially after a finished range.
    EXPECT_LT(requesting.load(), atStop + 10) << "requests made after the stop was asked for";
    EXPECT_LT(atStop, 2000) << "the range was requested whole before the stop";
}

TEST_F(ShotListSyncTest, AutomaticRangeRequestsExactlyItsShots)
{
    ProxyDownloadSettings settings = Settings(SimulatedService::Url());
    settings.autoDownload = true;
    settings.autoDownloadFrom = {2024, 3, 2, 10, 0, 0, 540}; // the time of the first day plays no part
    // The end is given as midnight, yet the whole of 3 March belongs to the range: the sorting
    // below counts a shot uploaded on that day as inside.
    settings.autoDownloadTo = {2024, 3, 3, 0, 0, 0, 540};
    m_url = settings.url;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    UseInstantDownloads();

    std::set<int> inRange;
    std::set<int> outside;
    for (const QJsonValue& value : DatasetShots())
    {
        // The first ten characters are the day, written year first with leading zeros, so
        // comparing them as text orders them by date: "2024-03-10" comes after "2024-03-03".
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
            // The row may not be there yet, as the first walk runs at the same time. That means
            // waiting on, not failing.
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
    // The wait above looks at shots in the range alone. Finished walks make sure that the shots
    // outside it have rows too, which the last loop dereferences without a check.
    ASSERT_TRUE(WaitForFinishedWalks(2));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    for (int number : inRange)
    {
        SCOPED_TRACE(number);
        const auto statuses = m_listener.StatusesOf(number);
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(DownloadStatus::Requesting, statuses.front());
        const bool published = !DatasetShot(number).value("published").isNull();
        // Compares two booleans: a published shot must have been reported Downloaded exactly once,
        // although later walks saw it again, while an unpublished one passes with no such event.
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

// Asked of every second, the range requests each shot whose row is not there
// or is neither requested, downloaded nor suspended, once; a shot that the
// user suspended or that is downloaded is left alone.
TEST_F(ShotListSyncTest, AutomaticRangeRequestsOnlyShotsLeftToDownloadOnce)
{
    ProxyDownloadSettings settings = Settings(SimulatedService::Url());
    m_url = settings.url;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    InjectWebService(m_url);
    UseInstantDownloads();
    // The pause before each Downloaded event holds the service thread a
    // second per completed shot: with the data set's shots it took most of
    // the wait for every shot to be requested.
    m_pManager->SetDownloadedEventDelay(std::chrono::milliseconds(0));
    // Registered without the automatic range: a walk that lasts long enough
    // serves it between its entries, before the test marks the shots.
    ASSERT_EQ(S_OK, m_pManager->UpdateShotList());
    settings.autoDownload = true;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));

    const QJsonArray shots = DatasetShots();
    // Three shots get a special state and at least one more is left as the walk registered it, so
    // that the plain case is covered too.
    ASSERT_GE(shots.size(), 4);
    const int suspended = shots[0].toObject().value("number").toInt();
    const int downloaded = shots[1].toObject().value("number").toInt();
    const int forgotten = shots[2].toObject().value("number").toInt();
    Suspend(ShotByNumber(suspended)->Id());
    ComPtr<IProxyShotData> done = ShotByNumber(downloaded);
    done->SetStatus(ShotStatus::Downloaded);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(done->Id(), done, ProxyShotDataProperty::Status));
    // The id has to be read while the row still exists. The rows that refer to it by ShotID are
    // then deleted first and the Shot row last.
    const std::string forgottenId = std::to_string(ShotByNumber(forgotten)->Id());
    for (const char* table : {"Clip", "Metadata"})
    {
        const std::string forget = std::string("DELETE FROM ") + table + " WHERE ShotID = " + forgottenId;
        ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(forget.c_str(), nullptr));
    }
    ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(("DELETE FROM Shot WHERE Id = " + forgottenId).c_str(), nullptr));
    // Drops the events of the preparation, so that the lists examined at the end hold what the
    // started manager did.
    m_listener.Clear();

    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitFor([&] {
        for (const QJsonValue& value : shots)
        {
            const int number = value.toObject().value("number").toInt();
            auto shot = ShotByNumber(number);
            // The forgotten shot has no row at first and holds the wait until a walk brings it
            // back. None and Requested both mean that its download has not begun; the suspended
            // and the downloaded shot are left out, as they are not expected to move.
            if (number != suspended && number != downloaded &&
                (!shot || shot->Status() == ShotStatus::None || shot->Status() == ShotStatus::Requested))
                return false;
        }
        return true;
    }));
    ASSERT_TRUE(WaitForFinishedWalks(1));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    for (const QJsonValue& value : shots)
    {
        const int number = value.toObject().value("number").toInt();
        SCOPED_TRACE(number);
        const auto statuses = m_listener.StatusesOf(number);
        if (number == suspended || number == downloaded)
        {
            EXPECT_TRUE(statuses.empty());
            continue;
        }
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(DownloadStatus::Requesting, statuses.front());
        // The range is looked at repeatedly while the manager runs, so a second Requested event
        // would mean that a shot already taken was requested again.
        EXPECT_EQ(1, std::count(statuses.begin(), statuses.end(), DownloadStatus::Requested));
    }
    EXPECT_TRUE(ShotByNumber(suspended)->SuspendFlag());
    EXPECT_EQ(ShotStatus::None, ShotByNumber(suspended)->Status());
    EXPECT_EQ(ShotStatus::Downloaded, ShotByNumber(downloaded)->Status());
    EXPECT_FALSE(LogHas("Already downloaded"));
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

    // Takes the number after the last one the service holds, so that it is unknown now and is the
    // one given to the shot added later. With 1012 as the last, 1013 is requested; the check after
    // the addition confirms the match.
    const int next = server.AdminJson(HttpRequestType::GET, "state").value("shots").toArray().last().toInt() + 1;
    ASSERT_EQ(S_OK, m_manager->DownloadShot(next, true, true));
    // The event must already be there when DownloadShot returns, since nothing waits for it. Its
    // shot id is -1 because no row exists yet.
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
    // The first Requesting is the one checked above, sent without a row; the second belongs to the
    // request proper. Comparing the whole list also shows that the walks in between, which did not
    // find the shot, reported nothing.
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
    // The status event and the error arrive separately, so having seen the one does not mean that
    // the other is there yet.
    ASSERT_TRUE(WaitFor([&] { return !m_listener.Errors().empty(); }));
    EXPECT_EQ(std::vector<int>{MODEL_E_NOT_FOUND}, m_listener.Errors());
    // Starts as true, so that a call that left the variable untouched would fail the check.
    bool waiting = true;
    ASSERT_EQ(S_OK, m_manager->GetIsShotDLWait(99999, waiting));
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(LogHas("Not found shot on Zephrant server. : ShotNumber=99999"));
}

TEST_F(ShotListSyncTest, StopInTheMiddleOfAWalkThenStartAgain)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    // Slows the feed of each shot, so that the stop below falls inside the walk and not after it.
    server.Admin(HttpRequestType::POST, "faults", "rest/shots/*/atom=delay:150");
    Configure(server.Url());
    UseInstantDownloads();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitFor([&] { return CountRows("Clip") >= 6; }));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    const long long shotsAtStop = CountRows("Shot");
    // Proves that the walk was cut short: with all shots registered already, the second run would
    // have nothing to continue.
    EXPECT_LT(shotsAtStop, DatasetShots().size());

    server.Admin(HttpRequestType::DELETE, "faults");
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitForFinishedWalks(1));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    // Nothing twice, nothing lost, the rows of the first run kept.
    ExpectRegistered(DatasetShots());
    EXPECT_EQ(DatasetShots().size(), CountRows("Shot"));
    EXPECT_EQ(DatasetShots().size(), CountRows("Metadata"));
    // Equal counts mean that no clip name occurs twice, so the second run did not insert again the
    // clips that the first had stored.
    EXPECT_EQ(QueryNumber("SELECT COUNT(DISTINCT Name) FROM Clip"), CountRows("Clip"));
}

TEST_F(ShotListSyncTest, WalksWriteOnlyWhatChanged)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    InjectWebService(m_url);
    // This walk runs before the triggers exist, so filling the empty tables leaves no marks.
    ASSERT_EQ(S_OK, m_pManager->UpdateShotList());
    // Every later write of a Shot or Metadata row leaves a mark.
    for (const char* sql : {"CREATE TABLE Writes(What TEXT)",
                            "CREATE TRIGGER ShotWritten AFTER UPDATE ON Shot BEGIN INSERT INTO Writes VALUES('Shot'); END",
                            "CREATE TRIGGER MetadataWritten AFTER UPDATE ON Metadata BEGIN "
                            "INSERT INTO Writes VALUES('Metadata'); END"})
        ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(sql, nullptr));

    // An update trigger fires for each updated row even if its values stay the same, so rewriting
    // a row with identical data would be counted too.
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
    // One mark in all: the edit belongs to the Metadata row of shot 1010, while its Shot row and
    // the rows of the other shots must stay untouched.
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
        // The Shot row can be seen before its clips are, so the size is tested before the clips
        // are indexed.
        const auto clips = Clips(shot->Id());
        return clips.size() == 2 && clips[0]->Status() == ClipStatus::Downloaded &&
               clips[1]->Status() == ClipStatus::Downloaded;
    }));
    // Both clips are on disk, but the shot may not complete while it is unpublished: it stays at
    // Downloading until a later walk brings the published flag into its row.
    EXPECT_FALSE(ShotByNumber(number)->Published());
    EXPECT_EQ(ShotStatus::Downloading, ShotByNumber(number)->Status());

    server.Admin(HttpRequestType::POST, "shots/" + std::to_string(number) + "/publish", R"({"published": true})");
    ASSERT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));
    EXPECT_TRUE(ShotByNumber(number)->Published());
    EXPECT_EQ(ShotStatus::Downloaded, ShotByNumber(number)->Status());
    // The completed shot has one DownloadShot row, however many walks passed over it before and
    // after it was published.
    EXPECT_EQ(1, CountRows("DownloadShot"));
}

} // namespace

