/*
 * Checks when the download manager counts a shot as finished, by writing shot and clip rows to the
 * repository and calling the manager's completion and settling methods directly. The results are
 * read back from the Shot row, the DownloadShot row, the events the listener collected and the
 * log. From UpdateShotData, S_OK means that this call completed the shot and S_FALSE that it left
 * the shot as it was or held it. One test races completions on a second thread against forced
 * requests, and the last one starts the manager to see events sent that an earlier run left
 * behind.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "DownloadManagerFixture.h"
#include "Service/Download/DownloadedEventNotes.h"

using namespace DownloadManagerTesting;

namespace {

// Completion and the settling of unfinished shots, called on a manager that
// is not running, with rows made by the test.
class ShotCompletionTest : public DownloadManagerFixture
{
protected:
    void SetUp() override
    {
        DownloadManagerFixture::SetUp();
        // The service must be reachable even for tests that make their own rows, because a
        // completion given an empty upload date takes the date from the service.
        Configure(SimulatedService::Url());
        InjectWebService(m_url);
    }

    // Makes the clip rows look finished without writing any file; all clips even share one path.
    // That is enough for UpdateShotData, which completes such shots although x.MP4 does not exist.
    // UpdateImcompleteShotStatus does look at the disk, so its test sets its clips up by hand.
    void DownloadAllClips(long long shotId)
    {
        for (const auto& clip : Clips(shotId))
            SetClip(clip->Id(), ClipStatus::Downloaded, 100, 100, "original/CONTENTS/PROXY/x.MP4");
    }

    // Returns null when the shot has no DownloadShot row. A result other than S_OK is therefore
    // accepted here and only E_FAIL counts as an error; callers that expect a row must check the
    // pointer.
    ComPtr<IProxyDownloadShotData> DownloadShotRow(long long shotId)
    {
        ComPtr<IProxyDownloadShotData> row;
        EXPECT_NE(E_FAIL, m_repository->GetDownloadShot(shotId, &row));
        return row;
    }

    // The text is stored as given, so a test can also pass something that is no date. The
    // assertion ends only this helper, not the test that called it.
    void SetMetadataCreateDate(long long shotId, const char* text)
    {
        auto metadata = NewRecord<IProxyMetadata>(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
        metadata->SetShotID(shotId);
        metadata->SetCreateDate(text);
        ASSERT_EQ(S_OK, m_repository->SetMetadata(shotId, metadata));
    }

    // Goes past the repository to the database itself, for statements such as the trigger that
    // makes an insert fail.
    void Execute(const char* sql) { ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(sql, nullptr)); }
};

TEST_F(ShotCompletionTest, ShotsThatAreNotCompleteStayAsTheyAre)
{
    // Each of these shots misses a single condition, so a wrong completion points to the check
    // that failed. Here it is the second clip, with 5 of 10 received.
    const long long downloading = AddShotRow(91001, 2, true, ShotStatus::Downloading);
    SetClip(Clips(downloading)[0]->Id(), ClipStatus::Downloaded, 10, 10);
    SetClip(Clips(downloading)[1]->Id(), ClipStatus::Downloading, 5, 10);

    // All clips are there; only the suspend flag holds this shot back.
    const long long suspended = AddShotRow(91002, 1, true, ShotStatus::Downloading);
    DownloadAllClips(suspended);
    Suspend(suspended);

    // All clips are there and nothing is suspended; the false argument leaves the shot
    // unpublished.
    const long long unpublished = AddShotRow(91003, 1, false, ShotStatus::Downloading);
    DownloadAllClips(unpublished);

    for (long long shotId : {downloading, suspended, unpublished})
    {
        EXPECT_EQ(S_FALSE, m_pManager->UpdateShotData(shotId, "", true));
        EXPECT_EQ(ShotStatus::Downloading, Shot(shotId)->Status());
    }
    EXPECT_EQ(0, CountRows("DownloadShot"));
    EXPECT_TRUE(m_listener.Statuses().empty());
    // An unknown ShotID is an error and not S_FALSE, so a caller can tell a shot that must wait
    // from one that does not exist.
    EXPECT_EQ(MODEL_E_NOT_FOUND, m_pManager->UpdateShotData(999999, "", true));

    // Published later, the shot completes.
    auto shot = Shot(unpublished);
    shot->SetPublished(true);
    // Only the named property is written; the calls with nullptr and 0 are used where several
    // fields have changed.
    ASSERT_EQ(S_OK, m_repository->UpdateShot(unpublished, shot, ProxyShotDataProperty::Published));
    EXPECT_EQ(S_OK, m_pManager->UpdateShotData(unpublished, "", true));
    EXPECT_EQ(ShotStatus::Downloaded, Shot(unpublished)->Status());
}

TEST_F(ShotCompletionTest, CompletionWritesTheDownloadShotRowAndReportsIt)
{
    const long long shotId = AddShotRow(91004, 2, true, ShotStatus::Downloading);
    DownloadAllClips(shotId);
    auto shot = Shot(shotId);
    // The apostrophe would end a quoted SQL string and the accented letter takes more than one
    // byte in UTF-8, so the path shows that text reaches the new row unchanged.
    shot->SetAssetPath("20240105/Seán O'Connor");
    shot->SetFormat("MP4");
    shot->SetWidth(320);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, nullptr, 0));
    // The year differs from that of the shot's own date, 2024, so the row's 2023 can only come
    // from the metadata.
    SetMetadataCreateDate(shotId, "2023-12-24T18:00:00+01:00");

    // The date is given, so it must arrive in the row exactly as written here. The last argument
    // comes back as the event's resume flag.
    EXPECT_EQ(S_OK, m_pManager->UpdateShotData(shotId, "2024-03-01 08:41:25+09:00", false));
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    // There is no wait here: the event has been sent by the time UpdateShotData returns.
    ASSERT_EQ(1u, m_listener.Statuses().size());
    const StatusEvent event = m_listener.Statuses()[0];
    EXPECT_EQ(shotId, event.shotId);
    EXPECT_EQ(91004, event.shotNumber);
    EXPECT_EQ(DownloadStatus::Downloaded, event.status);
    EXPECT_FALSE(event.resume);

    auto row = DownloadShotRow(shotId);
    ASSERT_TRUE(row);
    EXPECT_STREQ(Shot(shotId)->Name(), row->Name());
    EXPECT_STREQ("2024-03-01 08:41:25+09:00", row->UploadDate());
    EXPECT_EQ(2023, row->CreateDateAndTime().year); // from the metadata
    EXPECT_STREQ("20240105/Seán O'Connor", row->AssetPath());
    EXPECT_STREQ("MP4", row->Format());
    EXPECT_EQ(320, row->Width());
    // The two rows keep separate states: the Shot row says Downloaded, while the DownloadShot row
    // starts at None and moves on to states such as Combined later.
    EXPECT_EQ(ShotStatus::None, row->Status());

    // Already downloaded: nothing is written again.
    EXPECT_EQ(S_FALSE, m_pManager->UpdateShotData(shotId, "", true));
    EXPECT_EQ(1u, m_listener.Statuses().size());
}

TEST_F(ShotCompletionTest, DownloadedAgainTheSameRowStartsOverButKeepsItsFile)
{
    const long long shotId = AddShotRow(91005, 1, true, ShotStatus::Requested);
    DownloadAllClips(shotId);
    SetMetadataCreateDate(shotId, "not a date");
    // The metadata's date cannot be read, so the row falls back to the date of the shot, 5 January
    // 2024, which the checks below take apart field by field.
    ASSERT_EQ(S_OK, m_pManager->UpdateShotData(shotId, "2024-01-01 00:00:00+09:00", true));
    auto row = DownloadShotRow(shotId);
    const long long rowId = row->Id();
    EXPECT_EQ(2024, row->CreateDateAndTime().year); // the shot's own date
    EXPECT_EQ(1, row->CreateDateAndTime().month);
    EXPECT_EQ(5, row->CreateDateAndTime().day);
    // Puts the row in the state it has after a combine and a transcode, so that the second
    // completion has something to reset.
    row->SetStatus(ShotStatus::Combined);
    row->SetFileName("combined.MP4");
    row->SetTransStatus(TranscodeStatus::Transcoded);
    row->SetTranscodeFileName("t.mxf");
    row->SetTranscodeType(3);
    ASSERT_EQ(S_OK, m_repository->UpdateDownloadShot(shotId, row, nullptr, 0));

    auto shot = Shot(shotId);
    // The clips stay Downloaded, so setting the status back is all it takes for the next call to
    // complete the shot a second time.
    shot->SetStatus(ShotStatus::Requested);
    ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Status));
    ASSERT_EQ(S_OK, m_pManager->UpdateShotData(shotId, "2024-02-02 00:00:00+09:00", false));

    row = DownloadShotRow(shotId);
    // The same Id and a count of one show that the row was updated in place and not deleted and
    // inserted anew.
    EXPECT_EQ(rowId, row->Id());
    EXPECT_EQ(1, CountRows("DownloadShot"));
    // The name of the combined file survives, while the status and all transcode fields return to
    // their starting values.
    EXPECT_STREQ("combined.MP4", row->FileName());
    EXPECT_EQ(ShotStatus::None, row->Status());
    EXPECT_EQ(TranscodeStatus::None, row->TransStatus());
    EXPECT_STREQ("", row->TranscodeFileName());
    EXPECT_EQ(0, row->TranscodeType());
    EXPECT_STREQ("2024-02-02 00:00:00+09:00", row->UploadDate());
}

// Nothing of a shot without a known clip is on disk: it is never complete.
TEST_F(ShotCompletionTest, ShotWithoutClipsIsNeverComplete)
{
    // With no clips, a plain test that every clip is downloaded would hold for the empty list, so
    // this case needs a rule of its own.
    const long long shotId = AddShotRow(91006, 0, true, ShotStatus::Requested);
    EXPECT_EQ(S_FALSE, m_pManager->UpdateShotData(shotId, "2024-01-01 00:00:00+09:00", true));
    EXPECT_EQ(ShotStatus::Requested, Shot(shotId)->Status());
    EXPECT_EQ(0, CountRows("DownloadShot"));
    EXPECT_TRUE(m_listener.Statuses().empty());
}

// Every clip on disk is not the whole shot when its chain names a clip that has
// no row (its entry could not be registered), or when its row names no top
// clip: the shot is held (suspended, reported as canceled, the log naming what
// it lacks), never recorded as downloaded; one clip is checked as many are.
TEST_F(ShotCompletionTest, ShotThatLacksAClipOfItsChainIsHeldNotCompleted)
{
    // The chain is followed from the top clip, and the first identifier without a row is the one
    // logged. With top A and clips A -> B and C, A is found, B is not, and the log names B
    // although both clips of the shot are downloaded.
    const struct
    {
        const char* top;
        std::vector<std::pair<const char*, const char*>> clips; // GlobalClipID, NextGlobalClipID
        const char* lack;                                       // null: the shot is whole
    } cases[] = {
        {"A", {{"A", "B"}, {"B", ""}}, nullptr},
        {"A", {{"B", ""}}, "MissingGlobalClipID=A"},
        {"A", {{"A", "B"}}, "MissingGlobalClipID=B"},
        {"A", {{"A", "B"}, {"C", ""}}, "MissingGlobalClipID=B"},
        {"A", {{"B", "C"}, {"C", ""}}, "MissingGlobalClipID=A"},
        {"", {{"A", ""}}, "TopGlobalClipID=(none)"},
        {"", {{"A", "B"}, {"B", ""}}, "TopGlobalClipID=(none)"},
    };
    int number = 91030;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(number);
        m_listener.Clear();
        const long long shotId = AddShotRow(number, static_cast<int>(c.clips.size()), true, ShotStatus::Downloading);
        auto shot = Shot(shotId);
        shot->SetGlobalClipID(c.top);
        ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::GlobalClipID));
        const auto clips = Clips(shotId);
        for (size_t i = 0; i < clips.size(); ++i)
        {
            clips[i]->SetGlobalClipID(c.clips[i].first);
            clips[i]->SetNextGlobalClipID(c.clips[i].second);
            // The whole clip is written back from an object read earlier, so this must come before
            // DownloadAllClips; afterwards it would put the old status back over Downloaded.
            ASSERT_EQ(S_OK, m_repository->UpdateClip(clips[i]->Id(), clips[i], nullptr, 0));
        }
        DownloadAllClips(shotId);

        if (c.lack == nullptr)
        {
            // Any text that is not empty serves as the upload date here and keeps the completion
            // from asking the service.
            EXPECT_EQ(S_OK, m_pManager->UpdateShotData(shotId, "d", true));
            EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
            ++number;
            continue;
        }
        EXPECT_EQ(S_FALSE, m_pManager->UpdateShotData(shotId, "d", true));
        // Holding does not change the status: the shot stays Downloading and the suspend flag
        // alone marks it as held.
        EXPECT_EQ(ShotStatus::Downloading, Shot(shotId)->Status());
        EXPECT_TRUE(Shot(shotId)->SuspendFlag());
        EXPECT_FALSE(DownloadShotRow(shotId));
        EXPECT_EQ(std::vector<DownloadStatus>{DownloadStatus::Canceled}, m_listener.StatusesOf(number));
        // GlobalShotID is empty in the expected text because these shots are given none.
        EXPECT_TRUE(LogHas("Shot lacks a clip; it is suspended. : Shot=" + std::to_string(shotId) + "(" +
                           std::to_string(number) + "), GlobalShotID=, " + c.lack));
        ++number;
    }
}

// The dispatch completes a shot while the user forces its download again:
// whichever comes first, a completion that read the rows before the forced
// request never marks the shot downloaded after it (the request would be lost).
TEST_F(ShotCompletionTest, CompletionRacingAForcedRequestNeverUndoesIt)
{
    const long long shotId = AddShotRow(91008, 2, true, ShotStatus::Downloading);
    // Without this, every completion would pause before its event, and the rounds below would take
    // far longer.
    m_pManager->SetDownloadedEventDelay(std::chrono::milliseconds(0));
    std::atomic<bool> done{false};
    std::atomic<int> completions{0};
    std::thread dispatch([&] {
        while (!done)
        {
            // Success codes are zero or above and failures are negative, so this accepts both S_OK
            // and S_FALSE: most calls may find nothing to complete, but none may fail.
            EXPECT_LE(0, m_pManager->UpdateShotData(shotId, "2024-01-01 00:00:00+09:00", true));
            ++completions;
        }
    });

    int lost = 0;
    int round = 0;
    // Stops at the first lost request. The number printed at the end counts from 1, since round is
    // raised once more before the loop ends: a loss in the first pass prints 1.
    for (; round < 300 && lost == 0; ++round)
    {
        // The last clip of the shot has just been downloaded ...
        DownloadAllClips(shotId);
        auto shot = Shot(shotId);
        shot->SetStatus(ShotStatus::Downloading);
        ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::Status));
        // ... and the user asks for it again from the start.
        ASSERT_EQ(S_OK, m_pManager->AddShotDownloadRequest(Shot(shotId), false, true));

        // Two completions more: one that may have read the rows before the
        // request, and one that began after it.
        const int before = completions;
        ASSERT_TRUE(WaitFor([&] { return completions >= before + 2; }));
        // Requested must outlast the completion that began after the request. A requested shot
        // whose clips are all Downloaded would complete, so this also shows that the forced
        // request takes the clips out of that state.
        lost += Shot(shotId)->Status() != ShotStatus::Requested;
    }
    // The flag must be set before the join, or the thread would loop on and the join would never
    // return.
    done = true;
    dispatch.join();
    EXPECT_EQ(0, lost) << "in round " << round;
}

TEST_F(ShotCompletionTest, UploadDateFromTheServiceWhenNoneIsGiven)
{
    // A shot of the service with one clip takes the clip file's date, one
    // with more clips the shot entry's.
    const QJsonObject single = DatasetShot(1004);
    const QJsonObject several = DatasetShot(1001);
    // The two branches are chosen by the number of clips, so the test first makes sure that the
    // data set still has one shot of each kind.
    ASSERT_EQ(1, single.value("clips").toArray().size());
    ASSERT_EQ(2, several.value("clips").toArray().size());

    // Builds the rows under the names and identifiers the service itself uses, so that the
    // completion can find the matching entries there. No next clip is set: a chain that ends
    // before the last clip is accepted, as only a named clip without a row counts as lacking.
    auto addServiceShot = [&](const QJsonObject& data) {
        auto shot = NewShot(RepositoryUtil::MakeProxyShotName(
                                m_url.c_str(), std::to_string(data.value("number").toInt()).c_str())
                                .c_str());
        shot->SetPublished(true);
        shot->SetGlobalShotID(data.value("global_shot_id").toString().toUtf8().constData());
        const QJsonArray clips = data.value("clips").toArray();
        // Without a top clip the shot would be held and not completed.
        shot->SetGlobalClipID(clips[0].toObject().value("global_clip_id").toString().toUtf8().constData());
        EXPECT_EQ(S_OK, m_repository->SetShot(shot));
        int index = 0;
        for (const QJsonValue& clipData : clips)
        {
            auto clip = NewRecord<IProxyClipData>(RepositoryDataType::ProxyClipData, IID_IProxyClipData);
            clip->SetShotID(shot->Id());
            clip->SetIndex(index++);
            clip->SetGlobalClipID(clipData.toObject().value("global_clip_id").toString().toUtf8().constData());
            clip->SetName(RepositoryUtil::MakeProxyClipName(
                              m_url.c_str(), std::to_string(clipData.toObject().value("number").toInt()).c_str())
                              .c_str());
            clip->SetStatus(ClipStatus::Downloaded);
            EXPECT_EQ(S_OK, m_repository->SetClip(clip));
        }
        return shot->Id();
    };
    const long long singleId = addServiceShot(single);
    const long long severalId = addServiceShot(several);
    ASSERT_EQ(S_OK, m_pManager->UpdateShotData(singleId, "", true));
    ASSERT_EQ(S_OK, m_pManager->UpdateShotData(severalId, "", true));

    const std::string singleDate = DownloadShotRow(singleId)->UploadDate();
    // The exact time of the clip's file is not in the data set, so only the start of the date and
    // its offset are checked: find returning 0 means that the text begins with it, and the last
    // six characters are the offset.
    EXPECT_EQ(0u, singleDate.find("2024-03-")) << singleDate;
    EXPECT_EQ("+09:00", singleDate.substr(singleDate.size() - 6));
    std::string updated = several.value("updated").toString().toStdString(); // 2024-03-01T08:41:25+09:00
    // Position 10 is the T between date and time: 2024-03-01T08:41:25+09:00 becomes 2024-03-01
    // 08:41:25+09:00, the form in which the row keeps it.
    updated[10] = ' ';
    EXPECT_EQ(updated, DownloadShotRow(severalId)->UploadDate());
}

TEST_F(ShotCompletionTest, AFailedDownloadShotRowLeavesTheShotUnfinished)
{
    const long long shotId = AddShotRow(91007, 1, true, ShotStatus::Downloading);
    DownloadAllClips(shotId);
    // The trigger makes SQLite refuse every new DownloadShot row, so the completion fails halfway,
    // between finding the shot complete and marking it downloaded.
    Execute("CREATE TRIGGER refuse BEFORE INSERT ON DownloadShot BEGIN SELECT RAISE(FAIL, 'disk full'); END");
    EXPECT_TRUE(FAILED(m_pManager->UpdateShotData(shotId, "d", true)));
    EXPECT_EQ(ShotStatus::Downloading, Shot(shotId)->Status()); // not downloaded without its row
    EXPECT_TRUE(m_listener.Statuses().empty());
    EXPECT_TRUE(LogHas("Failed to set download shot data."));

    // The failed attempt must leave the shot able to complete: the same call succeeds once the
    // insert is allowed, and leaves a single row.
    Execute("DROP TRIGGER refuse");
    EXPECT_EQ(S_OK, m_pManager->UpdateShotData(shotId, "d", true));
    EXPECT_EQ(ShotStatus::Downloaded, Shot(shotId)->Status());
    EXPECT_EQ(1, CountRows("DownloadShot"));
}

TEST_F(ShotCompletionTest, UnfinishedShotsAreSettledByWhatIsOnDisk)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_downloadDirectory + "/original")));
    // An empty file is enough: the clip's row states 10 bytes, yet the shot still counts as partly
    // on disk, so the file's presence decides here and not its size.
    QFile present(QString::fromStdString(m_downloadDirectory + "/original/present.MP4"));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();

    // A downloaded clip whose file has gone.
    const long long missing = AddShotRow(91010, 2, true, ShotStatus::Downloading);
    // One missing file is enough to turn the shot to Error, whatever the state of its other clip.
    SetClip(Clips(missing)[0]->Id(), ClipStatus::Downloaded, 10, 10, "original/gone.MP4");
    // Part of the shot on disk.
    const long long partial = AddShotRow(91011, 2, true, ShotStatus::Downloading);
    SetClip(Clips(partial)[0]->Id(), ClipStatus::Downloaded, 10, 10, "original/present.MP4");
    SetClip(Clips(partial)[1]->Id(), ClipStatus::Downloading, 3, 10);
    // Nothing received.
    const long long nothing = AddShotRow(91012, 3, true, ShotStatus::Downloading);
    const long long requested = AddShotRow(91013, 1, true, ShotStatus::Requested);
    const long long failed = AddShotRow(91014, 1, true, ShotStatus::Error);
    // Left alone.
    const long long none = AddShotRow(91015, 1, true, ShotStatus::None);
    const long long downloaded = AddShotRow(91016, 1, true, ShotStatus::Downloaded);
    const long long suspended = AddShotRow(91017, 1, true, ShotStatus::Downloading);
    Suspend(suspended);
    // The name carries another host than the configured service. The shot is Downloading like the
    // ones above, so only its host can keep it from being settled.
    auto other = NewShot("http://other.example/Shots/91018");
    other->SetStatus(ShotStatus::Downloading);
    ASSERT_EQ(S_OK, m_repository->SetShot(other));

    ASSERT_EQ(S_OK, m_pManager->UpdateImcompleteShotStatus());

    const struct
    {
        long long shotId;
        int number;
        ShotStatus status;
        std::vector<DownloadStatus> events;
        int resetClipCount; // 0: no progress record
    } expected[] = {
        {missing, 91010, ShotStatus::Error, {DownloadStatus::Error}, 0},
        {partial, 91011, ShotStatus::Downloading, {DownloadStatus::Downloading}, 2},
        {nothing, 91012, ShotStatus::None, {DownloadStatus::Unknown}, 3},
        {requested, 91013, ShotStatus::None, {DownloadStatus::Unknown}, 0},
        {failed, 91014, ShotStatus::None, {DownloadStatus::Unknown}, 0},
        {none, 91015, ShotStatus::None, {}, 0},
        {downloaded, 91016, ShotStatus::Downloaded, {}, 0},
        {suspended, 91017, ShotStatus::Downloading, {}, 0},
        {other->Id(), 91018, ShotStatus::Downloading, {}, 0},
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.number);
        EXPECT_EQ(e.status, Shot(e.shotId)->Status());
        EXPECT_EQ(e.events, m_listener.StatusesOf(e.number));
        std::vector<ProxyDownloadProgress> resets;
        for (const ProgressEvent& progress : m_listener.Progress())
        {
            if (progress.shotNumber == e.number)
                resets.push_back(progress.progress);
        }
        // A progress record is expected only for the shots that were Downloading and are not in
        // error: the partial one and the one with nothing received.
        ASSERT_EQ(e.resetClipCount != 0 ? 1u : 0u, resets.size());
        if (!resets.empty())
        {
            EXPECT_EQ(e.resetClipCount, resets[0].clipCount);
            // Zero even for the partial shot, which has one of its two clips on disk: the record
            // resets the display and does not report what is there.
            EXPECT_EQ(0, resets[0].downloadedClipCount);
            EXPECT_EQ(-1.0f, resets[0].progress);
        }
    }
    for (const StatusEvent& event : m_listener.Statuses())
        EXPECT_TRUE(event.resume);
}

// The Downloaded event follows the completion after a pause: a run that ends
// within it leaves a note, and the next start sends the event then (for a shot
// still downloaded), so the shot is not left without its combine.
TEST_F(ShotCompletionTest, ADownloadedEventThatARunEndedBeforeIsSentAtTheNextStart)
{
    const std::string notesDirectory = m_directory.filePath("resume").toStdString();
    ProxyDownloadSettings settings = Settings(m_url);
    settings.resumeDirectory = notesDirectory;
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(settings));
    const QDir notesFolder(QString::fromStdString(notesDirectory));
    // Reads the folder anew on each call, so it can be used inside the status hook and as a wait
    // condition.
    auto notesLeft = [&] { return notesFolder.entryList({"Downloaded-*"}, QDir::Files); };

    // While the event is sent, the note is there; after it, it is gone.
    const long long completed = AddShotRow(91020, 1, true, ShotStatus::Downloading);
    DownloadAllClips(completed);
    QStringList notesDuringTheEvent;
    m_listener.SetStatusHook([&](const StatusEvent&) { notesDuringTheEvent = notesLeft(); });
    ASSERT_EQ(S_OK, m_pManager->UpdateShotData(completed, "", true));
    // The hook must go before the manager is started, as later events would overwrite the list
    // captured during the first one.
    m_listener.SetStatusHook(nullptr);
    // The note is named after the ShotID, not the shot number.
    EXPECT_EQ(QStringList{QString("Downloaded-%1").arg(completed)}, notesDuringTheEvent);
    EXPECT_TRUE(notesLeft().isEmpty());
    // Forgets the event of the first half, which would otherwise be counted among the two expected
    // after the start.
    m_listener.Clear();

    // What a run killed within the pause leaves: a noted downloaded shot.
    const long long lost = AddShotRow(91021, 1, true, ShotStatus::Downloaded);
    const long long lostFresh = AddShotRow(91022, 1, true, ShotStatus::Downloaded);
    // A note whose shot was started over since, and a downloaded shot without note.
    const long long restarted = AddShotRow(91023, 1, true, ShotStatus::Downloading);
    AddShotRow(91024, 1, true, ShotStatus::Downloaded);
    const Trellick::Model::Service::DownloadedEventNotes notes(notesDirectory);
    // The second value is the resume flag that the event carries when it is sent later; the two
    // lost shots differ in it so that the last check can tell whether it was kept.
    notes.Add(lost, true);
    notes.Add(lostFresh, false);
    notes.Add(restarted, true);

    ASSERT_EQ(S_OK, m_manager->Start());
    // All three notes must go, including that of the restarted shot, which gets no event.
    ASSERT_TRUE(WaitFor([&] { return notesLeft().isEmpty(); })) << notesLeft().join(',').toStdString();
    ASSERT_TRUE(m_listener.WaitForStatus(91022, DownloadStatus::Downloaded));
    std::vector<StatusEvent> downloaded;
    for (const StatusEvent& event : m_listener.Statuses())
    {
        if (event.status == DownloadStatus::Downloaded)
            downloaded.push_back(event);
    }
    // Exactly the two noted shots that are still Downloaded: 91023 is being downloaded again, and
    // 91024 has no note.
    ASSERT_EQ(2u, downloaded.size());
    for (const StatusEvent& event : downloaded)
    {
        EXPECT_TRUE(event.shotId == lost || event.shotId == lostFresh) << event.shotNumber;
        EXPECT_EQ(event.shotId == lost, event.resume);
    }
}

} // namespace
