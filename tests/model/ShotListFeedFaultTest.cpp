#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ShotListSyncFixture.h"

// The shot monitor's registration against a service whose shot list is
// broken or hostile in part: each bad entry or failing feed costs itself.

using namespace DownloadManagerTesting;
using namespace ShotListSyncTesting;
using appfw::net::HttpRequestType;

namespace {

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
            // Named by what else the entry holds.
            EXPECT_TRUE(LogHas(std::string("Title=") + c.title + ", Id=urn:zephrant:shot:1002, GlobalShotID=" +
                               Utf8(DatasetShot(1002).value("global_shot_id"))));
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

// One shot entry that cannot be read (nested 100,000 deep, or of ten million
// bytes) is passed over alone: every other shot of the page is registered. A
// processing instruction inside an entry is read as XML allows.
TEST_F(ShotListSyncTest, OneBadShotEntryCostsOnlyItself)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    InjectWebService(m_url);
    const struct
    {
        const char* rule;
        bool read; // whether the entry is read
    } cases[] = {
        {"rest/shots/atom=pi:1002", true},
        {"rest/shots/atom=nest:1002:100000", false},
        {"rest/shots/atom=longtitle:1002:10485760", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rule);
        ForgetRows();
        server.Admin(HttpRequestType::DELETE, "faults");
        server.Admin(HttpRequestType::POST, "faults", c.rule);
        const int passedOver = CountLogs("Feed entry passed over.");

        EXPECT_EQ(S_OK, m_pManager->UpdateShotList());
        EXPECT_EQ(c.read, static_cast<bool>(ShotByNumber(1002)));
        EXPECT_EQ(DatasetShots().size() - (c.read ? 0 : 1), CountRows("Shot"));
        EXPECT_EQ(c.read, passedOver == CountLogs("Feed entry passed over."));
    }
}

// A clip entry whose title is no clip number (a word, or ten million digits)
// is passed over and logged; the shot keeps its other clips, and no row is
// named after such a title.
TEST_F(ShotListSyncTest, ClipEntryWithoutAClipNumberIsPassedOver)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    InjectWebService(m_url);
    const QJsonArray clipsOf1002 = DatasetShot(1002).value("clips").toArray();
    ASSERT_GE(clipsOf1002.size(), 2);
    const std::string bad = std::to_string(clipsOf1002[0].toObject().value("number").toInt());

    for (const std::string& rule : {"retitle:" + bad + ":abc", "longtitle:" + bad + ":10485760"})
    {
        SCOPED_TRACE(rule);
        ForgetRows();
        server.Admin(HttpRequestType::DELETE, "faults");
        server.Admin(HttpRequestType::POST, "faults", "rest/shots/1002/atom=" + rule);
        const int passedOver = CountLogs("passed over");

        EXPECT_EQ(S_OK, m_pManager->UpdateShotList());
        const auto shot = ShotByNumber(1002);
        ASSERT_TRUE(shot);
        const auto clips = Clips(shot->Id());
        ASSERT_EQ(static_cast<size_t>(clipsOf1002.size() - 1), clips.size());
        EXPECT_EQ(m_url + "Clips/" + std::to_string(clipsOf1002[1].toObject().value("number").toInt()),
                  clips[0]->Name());
        EXPECT_LT(passedOver, CountLogs("passed over"));
        EXPECT_LT(QueryNumber("SELECT MAX(LENGTH(Name)) FROM Clip"), 100);
        EXPECT_EQ(DatasetShots().size(), CountRows("Shot"));
    }
}

// A shot whose clip list holds an entry that gets no Clip row (a title that is
// no clip number, an entry too large to read, ids longer than a row keeps that
// are equal in their first 2,048 bytes) lacks that clip, whichever of its two
// or three clips it is: the walk holds it (suspended, reported as canceled, the
// log naming the shot and the entry or the clip it lacks). Other shots go on.
TEST_F(ShotListSyncTest, ShotThatLacksAClipOfItsListIsHeld)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    InjectWebService(m_url);
    const QJsonObject added = server.AdminJson(HttpRequestType::POST, "shots", R"({"clips": 3})");
    const int three = added.value("number").toInt();
    ASSERT_EQ(3, added.value("clips").toArray().size());
    auto clip = [&](int shot, int index, const char* key) {
        const QJsonArray clips = shot == three ? added.value("clips").toArray()
                                               : DatasetShot(shot).value("clips").toArray();
        if (shot == three)
            return std::to_string(clips[index].toInt());
        const QJsonValue value = clips[index].toObject().value(key);
        return value.isString() ? Utf8(value) : std::to_string(value.toInt());
    };
    ASSERT_EQ(2, DatasetShot(1002).value("clips").toArray().size());

    const struct
    {
        int shot;
        std::string rule;
        std::string lack; // how the log names what the shot lacks
    } cases[] = {
        {1002, "retitle:" + clip(1002, 0, "number") + ":abc", "Title=abc"},
        {1002, "retitle:" + clip(1002, 1, "number") + ":abc", "Title=abc"},
        {1002, "longtitle:" + clip(1002, 1, "number") + ":2000000",
         "MissingGlobalClipID=" + clip(1002, 1, "global_clip_id")},
        {1002, "longid:3000", "ClipNumber=" + clip(1002, 0, "number")},
        {three, "retitle:" + clip(three, 0, "number") + ":abc", "Title=abc"},
        {three, "retitle:" + clip(three, 1, "number") + ":abc", "Title=abc"},
        {three, "longtitle:" + clip(three, 1, "number") + ":2000000", "MissingGlobalClipID="},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.shot) + " " + c.rule);
        ForgetRows();
        m_listener.Clear();
        server.Admin(HttpRequestType::DELETE, "faults");
        server.Admin(HttpRequestType::POST, "faults", "rest/shots/" + std::to_string(c.shot) + "/atom=" + c.rule);

        EXPECT_EQ(S_OK, m_pManager->UpdateShotList());
        const auto shot = ShotByNumber(c.shot);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(shot->SuspendFlag());
        EXPECT_EQ(std::vector<DownloadStatus>{DownloadStatus::Canceled}, m_listener.StatusesOf(c.shot));
        EXPECT_EQ(1, CountLogs("Shot lacks a clip; it is suspended. : Shot=" + std::to_string(shot->Id()) + "(" +
                               std::to_string(c.shot) + "), GlobalShotID=" + shot->GlobalShotID() + ", " + c.lack));
        EXPECT_FALSE(ShotByNumber(1001)->SuspendFlag());
        EXPECT_TRUE(m_listener.StatusesOf(1001).empty());

        // Held once: a walk that finds it held again says nothing more.
        EXPECT_EQ(S_OK, m_pManager->UpdateShotList());
        EXPECT_EQ(1u, m_listener.StatusesOf(c.shot).size());
    }
}

// A shot whose row names no top clip (its entry named none) has no first clip
// to play, whatever clips it has: the walk holds it as a shot that lacks a
// clip, and the other shots go on.
TEST_F(ShotListSyncTest, ShotWhoseRowNamesNoTopClipIsHeld)
{
    Configure(SimulatedService::Url());
    InjectWebService(m_url);
    ASSERT_EQ(S_OK, m_pManager->UpdateShotList());
    auto shot = ShotByNumber(1002);
    ASSERT_TRUE(shot);
    ASSERT_FALSE(Clips(shot->Id()).empty());
    shot->SetGlobalClipID("");
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shot->Id(), shot, ProxyShotDataProperty::GlobalClipID));
    m_listener.Clear();

    EXPECT_EQ(S_OK, m_pManager->UpdateShotList());
    EXPECT_TRUE(ShotByNumber(1002)->SuspendFlag());
    EXPECT_EQ(std::vector<DownloadStatus>{DownloadStatus::Canceled}, m_listener.StatusesOf(1002));
    EXPECT_EQ(1, CountLogs("Shot lacks a clip; it is suspended. : Shot=" + std::to_string(shot->Id()) +
                           "(1002), GlobalShotID=" + shot->GlobalShotID() + ", TopGlobalClipID=(none)"));
    EXPECT_FALSE(ShotByNumber(1001)->SuspendFlag());
    EXPECT_TRUE(m_listener.StatusesOf(1001).empty());
}

// A held shot that the user requests is downloaded as far as it can be, but
// never recorded as downloaded: its completion holds it again.
TEST_F(ShotListSyncTest, RequestedShotThatLacksAClipIsNeverDownloaded)
{
    const QJsonArray clips = DatasetShot(1002).value("clips").toArray();
    const std::string last = std::to_string(clips[1].toObject().value("number").toInt());
    const std::string rule = "rest/shots/1002/atom=retitle:" + last + ":abc";
    OwnSimulatedService server("", {"--fault", QString::fromStdString(rule)});
    ASSERT_FALSE(server.Url().empty());
    Configure(server.Url());
    UseInstantDownloads();
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_TRUE(WaitForFinishedWalks(1));
    ASSERT_TRUE(ShotByNumber(1002)->SuspendFlag());

    m_listener.Clear();
    ASSERT_EQ(S_OK, m_manager->DownloadShot(1002, true, true));
    ASSERT_EQ(S_OK, m_manager->DownloadShot(1001, true, true));
    ASSERT_TRUE(m_listener.WaitForStatus(1001, DownloadStatus::Downloaded));
    ASSERT_TRUE(m_listener.WaitForStatus(1002, DownloadStatus::Canceled));
    ASSERT_EQ(S_OK, m_manager->Stop(-1));

    const auto statuses = m_listener.StatusesOf(1002);
    EXPECT_EQ(statuses.end(), std::find(statuses.begin(), statuses.end(), DownloadStatus::Downloaded));
    const auto shot = ShotByNumber(1002);
    EXPECT_NE(ShotStatus::Downloaded, shot->Status());
    EXPECT_TRUE(shot->SuspendFlag());
    ComPtr<IProxyDownloadShotData> row;
    EXPECT_EQ(S_FALSE, m_repository->GetDownloadShot(shot->Id(), &row));
    EXPECT_EQ(1, CountRows("DownloadShot")) << "shot 1001 only";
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

} // namespace
