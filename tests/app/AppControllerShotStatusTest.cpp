/*
 * Checks what the controller reports to the view for shots in given states, and tests the date
 * range on its own without a controller. Each fixture test holds a table of cases: it starts the
 * controller logged in, waits for the start's own result, then adds database rows and files, asks
 * for a list and compares every shown shot with its table row. The settings in m_app are shared by
 * the helpers and tests and have to be complete before StartLoggedIn takes them. Results arrive
 * through m_view, so a test waits for a count of recorded results before it reads a list.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "Controller/ShotList/AutoDownloadRange.h"
#include "ControllerFixture.h"
#include "SimulatedEntries.h"
#include "Trellick/SDK/IAccessElement.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IMetadataElement.h"

namespace {

using Trellick::ShotStatus;
using Trellick::Model::Repository::ClipStatus;
using Stored = Trellick::Model::Repository::ShotStatus;
using Trellick::Model::Repository::TranscodeStatus;

// The status rules of the two lists, with the real repository on an SQLite
// file, files on disk and fake services.
class AppControllerShotStatusTest : public ControllerFixture
{
protected:
    // The base set-up comes first, then the download folder goes into the settings. A test may
    // still change m_app afterwards, as long as it does so before StartLoggedIn.
    void SetUp() override
    {
        ControllerFixture::SetUp();
        m_downloads = Path("downloads");
        m_app.DownloadDirectoryPath = m_downloads;
    }

    // A clip of a shot: its state, the bytes it has and whether its file is on disk.
    struct Clip
    {
        ClipStatus status;
        long long bytes;
        // Independent of the status, so a clip can be stored as downloaded while its file is
        // missing.
        bool onDisk;
    };

    // Adds one clip row per element, with the position as the clip's index. The stored path is
    // relative to the download directory: clip 0 of shot 12 gets "A/12/C0.MP4", and its file, if
    // wanted, is made at that path below m_downloads.
    void AddClips(long long shotId, int shotNumber, const std::vector<Clip>& clips)
    {
        for (size_t i = 0; i < clips.size(); ++i)
        {
            const std::string assetPath = "A/" + std::to_string(shotNumber) + "/C" + std::to_string(i) + ".MP4";
            AddClipRow(shotId, static_cast<int>(i), clips[i].status, clips[i].bytes, assetPath);
            // The row above keeps its path either way; a missing file must differ from a present
            // one only on disk.
            if (clips[i].onDisk)
                Touch(m_downloads + "/" + assetPath);
        }
    }

    std::string m_downloads;
    Trellick::AppSettings m_app;
};

// The automatic-download range: bounds with a negative offset do not count, the
// end date counts to the end of its day, offsets are ignored.
TEST(AutoDownloadRangeTest, CreationTimesInAndOutOfTheRange)
{
    const Trellick::SDK::DateTimeOffset january1{2024, 1, 1, 0, 0, 0, 0};
    const Trellick::SDK::DateTimeOffset january31{2024, 1, 31, 0, 0, 0, 0};
    // Midnight of January 1 like january1, but with a negative offset of 300 minutes, which turns
    // it into a bound that is not applied.
    const Trellick::SDK::DateTimeOffset westOfUtc{2024, 1, 1, 0, 0, 0, -300};
    // All fields zero, which stands for an open side of the range.
    const Trellick::SDK::DateTimeOffset none{};
    // The wall-clock date decides. February 1, 00:00 at +540 minutes is still January 31, 15:00 in
    // UTC, yet it is outside; December 31, 23:59:59 at -600 is already January 1 in UTC, yet it is
    // outside too. A zero creation time is inside only when both bounds are open.
    const struct
    {
        Trellick::SDK::DateTimeOffset start;
        Trellick::SDK::DateTimeOffset end;
        Trellick::Model::DateTimeOffset created;
        bool inside;
    } cases[] = {
        {january1, january31, {2024, 1, 31, 23, 30, 0, 540}, true},
        {january1, january31, {2024, 2, 1, 0, 0, 0, 540}, false},
        {january1, january31, {2023, 12, 31, 23, 59, 59, -600}, false},
        {january1, none, {2030, 1, 1, 0, 0, 0, 0}, true},
        {westOfUtc, january31, {2023, 6, 1, 0, 0, 0, 0}, true}, // the start does not count
        {none, none, {1999, 1, 1, 0, 0, 0, 0}, true},
        {january1, january31, {0, 0, 0, 0, 0, 0, 0}, false}, // a date that could not be read
        {none, none, {0, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trellick::AutoDownloadRange(c.start, c.end).Contains(c.created), c.inside)
            << c.created.year << "-" << c.created.month << "-" << c.created.day;
}

// The status of a service list row from the database, the clip files, the
// download manager and the automatic-download range.
TEST_F(AppControllerShotStatusTest, ServiceListRowsFollowTheStatusRules)
{
    ComPtr<Trellick::SDK::IDataElementList> pEntries = ReadSimulatedEntries();
    ASSERT_TRUE(pEntries);
    m_app.IsAutoDownload = true;
    m_app.AutoDownloadStartDate = {2024, 1, 1, 0, 0, 0, 0};
    // Midnight at the start of the last day, but the whole day counts: the first row, created at
    // 23:30 on January 31, is expected to be requested.
    m_app.AutoDownloadEndDate = {2024, 1, 31, 0, 0, 0, 0};

    const ClipStatus D = ClipStatus::Downloaded;
    const ClipStatus L = ClipStatus::Downloading;
    struct Row
    {
        const char* what;
        // Selects the one of the two passes below in which this row is checked.
        bool running;       // the download manager runs
        // When false, no shot or clip rows are added, stored, suspended and clips go unused, and
        // the expected shot ID stays -1.
        bool inDatabase;
        Stored stored;
        bool suspended;
        std::vector<Clip> clips;
        bool waiting;       // a request waits for the shot's registration
        // Empty for the rows that are in the database; only the unknown shots have a date to hold
        // against the range.
        const char* created; // the creation time of its metadata
        ShotStatus expected;
        // Counts clips by their stored state, whether or not the file is there. In "a downloaded
        // file gone" this is 2 while files is 1.
        int downloadedClips;
        size_t files;
    };
    // Many rows come in pairs that differ in one input. A stored error with 7 bytes shows as
    // Downloading while the manager is stopped and as Error while it runs. An unknown shot in
    // range is Requested only while the manager runs, but one that waits for registration is
    // Requested in both cases, even outside the range.
    const std::vector<Row> rows = {
        {"unknown, in range", true, false, Stored::None, false, {}, false, "2024-01-31T23:30:00+09:00",
         ShotStatus::Requested, 0, 0},
        {"unknown, after the range", true, false, Stored::None, false, {}, false, "2024-02-01T00:00:00+09:00",
         ShotStatus::None, 0, 0},
        {"unknown, after the range, waiting", true, false, Stored::None, false, {}, true,
         "2024-02-01T00:00:00+09:00", ShotStatus::Requested, 0, 0},
        {"unknown, in range, not downloading", false, false, Stored::None, false, {}, false,
         "2024-01-15T10:00:00+09:00", ShotStatus::None, 0, 0},
        {"unknown, waiting, not downloading", false, false, Stored::None, false, {}, true,
         "2024-02-01T00:00:00+09:00", ShotStatus::Requested, 0, 0},
        {"two of three downloaded", true, true, Stored::Downloading, false, {{D, 10, true}, {D, 10, true}, {L, 5, false}},
         false, "", ShotStatus::Downloading, 2, 2},
        {"a downloaded file gone", true, true, Stored::Downloading, false, {{D, 10, true}, {D, 10, false}, {L, 5, false}},
         false, "", ShotStatus::Error, 2, 1},
        {"partly on disk, not downloading", false, true, Stored::Downloading, false, {{D, 10, true}, {L, 5, false}},
         false, "", ShotStatus::Downloading, 1, 1},
        {"nothing on disk, not downloading", false, true, Stored::Downloading, false, {{L, 0, false}}, false, "",
         ShotStatus::None, 0, 0},
        {"downloaded, not downloading", false, true, Stored::Downloaded, false, {{D, 10, true}}, false, "",
         ShotStatus::Downloaded, 1, 1},
        {"downloaded, downloading", true, true, Stored::Downloaded, false, {{D, 10, true}}, false, "",
         ShotStatus::Downloaded, 1, 1},
        {"requested and suspended", true, true, Stored::Requested, true, {{L, 0, false}}, false, "",
         ShotStatus::Suspended, 0, 0},
        {"error, nothing on disk", false, true, Stored::Error, false, {{L, 0, false}}, false, "", ShotStatus::Error,
         0, 0},
        {"error, some bytes", false, true, Stored::Error, false, {{L, 7, false}}, false, "",
         ShotStatus::Downloading, 0, 0},
        {"known, waiting", true, true, Stored::None, false, {{L, 0, false}}, true, "", ShotStatus::Requested, 0, 0},
        {"known, not waiting", true, true, Stored::None, false, {{L, 0, false}}, false, "", ShotStatus::None, 0, 0},
        {"requested, not downloading", false, true, Stored::Requested, false, {{L, 0, false}}, false, "",
         ShotStatus::None, 0, 0},
        {"error with some bytes, downloading", true, true, Stored::Error, false, {{L, 7, false}}, false, "",
         ShotStatus::Error, 0, 0},
        {"requested with some bytes, downloading", true, true, Stored::Requested, false, {{L, 3, false}}, false, "",
         ShotStatus::Requested, 0, 0},
    };
    // Each row takes one of the 20 entries served below, so a longer table would have rows without
    // an entry.
    ASSERT_LE(rows.size(), 20u);

    StartLoggedIn(m_app);
    // The start brings an update of its own. Waiting for it here keeps its result from being
    // mistaken for that of the update requested later.
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));
    // -1 is the ID expected of a shot that has no database row.
    std::vector<long long> ids(rows.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        auto pEntry = EntryAt(pEntries, static_cast<int>(i));
        // The entry's title is the shot number, which ties the served entry to the database rows
        // and to the waiting request.
        const int number = std::stoi(pEntry->GetTitle());
        // Changes the entry in place, so this has to happen before the entries are served.
        pEntry->GetContent()->GetClip()->GetClipMetadata()->GetAccess()->SetCreationDate(row.created);
        if (row.inDatabase)
        {
            // The shot's folder is the same "A/<number>" under which AddClips puts the clip paths.
            ids[i] = AddShotRow(number, row.stored, row.suspended, ("A/" + std::to_string(number)).c_str());
            AddClips(ids[i], number, row.clips);
        }
        if (row.waiting)
            m_downloadManager.Wait(number);
    }
    ServeEntries(pEntries, 20);

    // Both passes use the same entries, rows and files; the test itself changes only the download
    // manager's state between them.
    for (const bool running : {false, true})
    {
        // The fake manager counts as running with 2 and as not running with 1.
        m_downloadManager.m_status = running ? 2 : 1;
        // Without this the count would go past 1 in the wait below, and the old list would still
        // be among the records.
        m_view.ClearRecords();
        Controller().UpdateShotList(Trellick::ShotFilterSettings());
        ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));
        const auto shots = m_view.Shots();
        // The loop below indexes the list by row number, so the size must be certain first.
        ASSERT_EQ(shots.size(), 20u);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const Row& row = rows[i];
            if (row.running != running)
                continue;
            // The list keeps the order of the served entries, so row i is shot i; the shot number
            // is compared as well to prove it.
            const Trellick::ShotInfo& shot = shots[i];
            EXPECT_EQ(shot.Status, row.expected) << row.what;
            EXPECT_EQ(shot.ShotNumber, std::stoi(EntryAt(pEntries, static_cast<int>(i))->GetTitle())) << row.what;
            EXPECT_EQ(shot.ShotID, ids[i]) << row.what;
            EXPECT_EQ(shot.TotalClips, static_cast<int>(row.clips.size())) << row.what;
            EXPECT_EQ(shot.DownloadedClips, row.downloadedClips) << row.what;
            EXPECT_EQ(shot.DownloadedClipFiles.size(), row.files) << row.what;
            // A shot with a database row reports -1 here, whatever its status, and an unknown one
            // 0.
            EXPECT_EQ(shot.Progress, row.inDatabase ? -1.0f : 0.0f) << row.what;
            EXPECT_EQ(shot.ShotDirectory,
                      row.inDatabase ? m_downloads + "/A/" + std::to_string(shot.ShotNumber) : std::string())
                << row.what;
            EXPECT_FALSE(shot.GlobalClipID.empty()) << row.what;
            // Compares only the length, 25 characters, which shows a time with its UTC offset
            // without fixing the value.
            EXPECT_EQ(shot.Updated.size(), std::string("2024-03-01T08:00:00+09:00").size()) << row.what;
        }
    }
    ASSERT_TRUE(StopWithin(100));
}

// A service list row names the shot's folder only once its download has begun,
// so that "Open folder" of a shot that never started gives its message instead
// of opening the download folder. An empty folder path alone says nothing: it
// is also what a started shot whose folder levels are all "none" has.
TEST_F(AppControllerShotStatusTest, ShotFolderOnceTheDownloadHasBegun)
{
    ComPtr<Trellick::SDK::IDataElementList> pEntries = ReadSimulatedEntries();
    ASSERT_TRUE(pEntries);
    const ClipStatus N = ClipStatus::None;
    const ClipStatus L = ClipStatus::Downloading;
    struct ClipRow
    {
        ClipStatus status;
        long long bytes;
        // Relative to the download directory. A path that is set counts as a begun download even
        // when the clip's status is None and it has no bytes.
        const char* assetPath;
    };
    // The first three rows have no trace of a download. Each of the others has at least one: a
    // stored state of Downloading or Error, a folder path in the shot row, or a clip that has
    // bytes, is downloading or has a path. One trace is enough, as in "reset after a stop", where
    // only the 5 bytes tell.
    const struct
    {
        const char* what;
        Stored stored;
        const char* assetPath; // of the Shot row
        std::vector<ClipRow> clips;
        // An empty string and null differ: "" expects the download directory itself, null expects
        // an empty ShotDirectory.
        const char* folder;    // under the download directory; null: none
    } rows[] = {
        {"registered, never requested", Stored::None, "", {{N, 0, ""}, {N, 0, ""}}, nullptr},
        {"requested, not started", Stored::Requested, "", {{N, 0, ""}}, nullptr},
        {"registered without clips", Stored::None, "", {}, nullptr},
        {"started, every level none", Stored::Downloading, "", {{N, 0, ""}}, ""},
        {"started, named folder", Stored::Downloading, "2024-03-01", {{N, 0, ""}}, "/2024-03-01"},
        {"reset after a stop, bytes on disk", Stored::None, "", {{N, 5, ""}}, ""},
        {"requested again, a clip under way", Stored::Requested, "", {{L, 0, ""}}, ""},
        {"requested again, a clip with its file", Stored::Requested, "", {{N, 0, "C0/C0.MP4"}}, ""},
        {"forced again, clips reset", Stored::Requested, "2024-03-01", {{N, 0, ""}}, "/2024-03-01"},
        {"failed", Stored::Error, "", {{N, 0, ""}}, ""},
    };
    StartLoggedIn(m_app);
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));
    // Each row needs an entry of its own, since EntryAt is called with the row's index.
    ASSERT_GE(pEntries->GetElementCount(), static_cast<int>(std::size(rows)));
    std::vector<int> numbers;
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const int number = std::stoi(EntryAt(pEntries, static_cast<int>(i))->GetTitle());
        numbers.push_back(number);
        const long long id = AddShotRow(number, rows[i].stored, false, rows[i].assetPath);
        for (size_t c = 0; c < rows[i].clips.size(); ++c)
            AddClipRow(id, static_cast<int>(c), rows[i].clips[c].status, rows[i].clips[c].bytes,
                       rows[i].clips[c].assetPath);
    }
    ServeEntries(pEntries, pEntries->GetElementCount());

    m_view.ClearRecords();
    Controller().UpdateShotList(Trellick::ShotFilterSettings());
    ASSERT_TRUE(WaitUntil([&] { return m_view.UpdateResults().size() == 1; }));
    const auto shots = m_view.Shots();
    // All entries are served, so the list may be longer than the table; only its first shots are
    // compared.
    ASSERT_GE(shots.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        // Stops the test on a mismatch, because the checks that follow would compare a shot with
        // another shot's row.
        ASSERT_EQ(shots[i].ShotNumber, numbers[i]);
        // Every shot of the table is registered, so a missing folder is not due to a missing
        // database row.
        EXPECT_GE(shots[i].ShotID, 0) << rows[i].what;
        EXPECT_EQ(shots[i].ShotDirectory, rows[i].folder != nullptr ? m_downloads + rows[i].folder : std::string())
            << rows[i].what;
        if (rows[i].folder == nullptr)
        {
            std::string path = "unchanged";
            // S_FALSE is a success code in COM, so a check for failure alone would not tell this
            // answer from S_OK; the exact value is compared.
            EXPECT_EQ(Controller().GetDownloadedDirPath(numbers[i], path), S_FALSE) << rows[i].what;
        }
    }
    ASSERT_TRUE(StopWithin(100));
}

// The downloaded-shot list: every row with metadata, its status from the
// combine and transcode states unless a clip file is gone, and flags for the
// files that are really on disk.
TEST_F(AppControllerShotStatusTest, DownloadedListRowsFollowTheStatusRules)
{
    struct Row
    {
        const char* what;
        Stored combine;
        TranscodeStatus transcode;
        bool clipOnDisk;
        ShotStatus expected;
    };
    // A requested transcode shows over Combined and Combining. A running one shows over Combined
    // and Error, but not over Combining. A finished one shows only when the combine state is None:
    // with Requested, Combining or Combined the combine state is shown. A stored Downloaded with
    // no transcode gives None, and a missing clip file overrides even Combined with Transcoded.
    const std::vector<Row> rows = {
        {"combined and transcoded", Stored::Combined, TranscodeStatus::Transcoded, true, ShotStatus::Combined},
        {"combined, transcode requested", Stored::Combined, TranscodeStatus::Requested, true,
         ShotStatus::TranscodeRequested},
        {"combined, transcoding", Stored::Combined, TranscodeStatus::Transcoding, true, ShotStatus::Transcoding},
        {"combined", Stored::Combined, TranscodeStatus::None, true, ShotStatus::Combined},
        {"combine requested, transcoded", Stored::Requested, TranscodeStatus::Transcoded, true,
         ShotStatus::Requested},
        {"transcoded", Stored::None, TranscodeStatus::Transcoded, true, ShotStatus::Transcoded},
        {"combining, transcoded", Stored::Combining, TranscodeStatus::Transcoded, true, ShotStatus::Combining},
        {"combining, transcode requested", Stored::Combining, TranscodeStatus::Requested, true,
         ShotStatus::TranscodeRequested},
        {"combining, transcoding", Stored::Combining, TranscodeStatus::Transcoding, true, ShotStatus::Combining},
        {"error, transcoding", Stored::Error, TranscodeStatus::Transcoding, true, ShotStatus::Transcoding},
        {"downloaded", Stored::Downloaded, TranscodeStatus::None, true, ShotStatus::None},
        {"combined and transcoded, a clip gone", Stored::Combined, TranscodeStatus::Transcoded, false,
         ShotStatus::Error},
    };
    StartLoggedIn(m_app);
    // This first list is read before any row is added, so it is empty and the list requested later
    // is the second.
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 1; }));
    EXPECT_TRUE(m_view.DownloadLists().front().empty());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int number = 2000 + static_cast<int>(i);
        const long long id = AddShotRow(number, Stored::Downloaded);
        AddClips(id, number, {{ClipStatus::Downloaded, 10, rows[i].clipOnDisk}});
        // The case's text becomes the clip name, which later proves that each shot got its own
        // metadata and not a neighbour's.
        AddMetadataRow(id, rows[i].what);
        // Only states and the folder are set and no combined or transcoded file is made, so both
        // flags must stay false even for a row stored as Combined and Transcoded.
        DownloadRow row;
        row.combine = rows[i].combine;
        row.transcode = rows[i].transcode;
        row.assetPath = "A/" + std::to_string(number);
        AddDownloadShotRow(id, number, row);
    }
    // A shot without clip rows, one without a metadata row, and the files of the
    // combined and transcoded shots.
    const long long noClips = AddShotRow(3000, Stored::Downloaded);
    AddMetadataRow(noClips);
    AddDownloadShotRow(noClips, 3000, DownloadRow());
    // Has its clip file on disk, so the missing metadata is the only reason for its absence from
    // the list.
    const long long noMetadata = AddShotRow(3001, Stored::Downloaded);
    AddClips(noMetadata, 3001, {{ClipStatus::Downloaded, 10, true}});
    AddDownloadShotRow(noMetadata, 3001, DownloadRow());
    struct Files
    {
        int number;
        std::string combined;   // empty: none on disk
        // 1 is HLS and 2 is MP4, as stored in the row.
        int transcodeType;
        std::string transcodeNames;
        // The files really made, apart from the stored names above, so that a row can name a
        // playlist that is not there.
        std::vector<std::string> transcodeFiles;
    };
    const Files files[] = {
        {3002, "shot.MP4", 1, "shot.m3u8", {"shot.m3u8"}},   // HLS, the configured format
        {3003, "", 2, "shot.mp4", {"shot.mp4"}},             // MP4 only
        {3004, "", 1, "shot.m3u8", {}},                      // the playlist is gone
    };
    for (const Files& f : files)
    {
        const long long id = AddShotRow(f.number, Stored::Downloaded);
        AddClips(id, f.number, {{ClipStatus::Downloaded, 10, true}});
        AddMetadataRow(id);
        DownloadRow row;
        row.combine = Stored::Combined;
        row.transcode = TranscodeStatus::Transcoded;
        row.assetPath = "A/" + std::to_string(f.number);
        // Stored for all three shots, though only 3002 gets the file. The path is therefore
        // reported for 3003 too, while its IsCombined is false.
        row.fileName = "shot.MP4";
        row.transcodeType = f.transcodeType;
        row.transcodeFileName = f.transcodeNames;
        AddDownloadShotRow(id, f.number, row);
        if (!f.combined.empty())
            Touch(m_downloads + "/" + row.assetPath + "/" + f.combined);
        // Transcoded files belong in the "transcode" folder inside the shot's folder, not beside
        // the combined file.
        for (const std::string& name : f.transcodeFiles)
            Touch(m_downloads + "/" + row.assetPath + "/transcode/" + name);
    }
    // Shot 3002 has both kinds of image and the .jpg is expected to win; 3003 has only a .png,
    // which is then used.
    Touch(m_settings.ThumbnailDirectory + "/GCID3002.png");
    Touch(m_settings.ThumbnailDirectory + "/GCID3002.jpg");
    Touch(m_settings.ThumbnailDirectory + "/GCID3003.png");
    // Links: one that leads out of the thumbnail folder is not taken, one that
    // stays inside is.
    Touch(m_dataDirectory + "/outside.jpg");
    // QFile::link takes the target first and the link's name second. The .jpg would be preferred,
    // so getting the .png for 3004 shows that the link leading outside was passed over.
    ASSERT_TRUE(QFile::link(QString::fromStdString(m_dataDirectory + "/outside.jpg"),
                            QString::fromStdString(m_settings.ThumbnailDirectory + "/GCID3004.jpg")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(m_settings.ThumbnailDirectory + "/GCID3002.png"),
                            QString::fromStdString(m_settings.ThumbnailDirectory + "/GCID3004.png")));

    // The filter of the request is not the controller's to apply.
    Trellick::ShotFilterSettings filter;
    filter.User = "nobody";
    filter.IsStartDateEnabled = true;
    // The rows show a time in 2024, so a filter applied here would drop them and the row count
    // below would not match.
    filter.StartDate = {2030, 1, 1, 0, 0, 0, 0};
    Controller().UpdateDownloadShotList(filter);
    // The update ends after its list is shown: wait for its end.
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadUpdateResults().size() == 2; }));
    ASSERT_EQ(m_view.DownloadLists().size(), 2u);
    EXPECT_EQ(m_view.DownloadUpdateResults(), (std::vector<int>{S_OK, S_OK}));
    const auto list = m_view.DownloadLists().back();
    // The four extra rows are 3000, 3002, 3003 and 3004; 3001 is left out for want of metadata.
    ASSERT_EQ(list.size(), rows.size() + 4);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Trellick::ShotInfo& shot = list[i];
        EXPECT_EQ(shot.Status, rows[i].expected) << rows[i].what;
        EXPECT_EQ(shot.ShotNumber, 2000 + static_cast<int>(i)) << rows[i].what;
        EXPECT_EQ(shot.Metadata.UserClipName, rows[i].what);
        // Unlike the service list, this list gives no clip counts and reports -1 for both.
        EXPECT_EQ(shot.TotalClips, -1);
        EXPECT_EQ(shot.DownloadedClips, -1);
        EXPECT_EQ(shot.Progress, 1.0f);
        EXPECT_EQ(shot.Updated, "2024-03-01 08:00:00");
        EXPECT_EQ(shot.ShotDirectory, m_downloads + "/A/" + std::to_string(shot.ShotNumber));
        EXPECT_FALSE(shot.IsCombined) << rows[i].what; // no combined file on disk
        EXPECT_FALSE(shot.IsTranscoded) << rows[i].what;
    }
    // Returns a copy of the shot's row. If there is none, it records a failure and returns an
    // empty ShotInfo, so the remaining checks still run.
    auto find = [&](int number) {
        for (const Trellick::ShotInfo& shot : list)
        {
            if (shot.ShotNumber == number)
                return shot;
        }
        ADD_FAILURE() << "no row of " << number;
        return Trellick::ShotInfo();
    };
    // No clip rows at all gives the same status as a clip file that is gone.
    EXPECT_EQ(find(3000).Status, ShotStatus::Error);
    for (const Trellick::ShotInfo& shot : list)
        EXPECT_NE(shot.ShotNumber, 3001);

    const Trellick::ShotInfo hls = find(3002);
    EXPECT_EQ(hls.Status, ShotStatus::Combined);
    EXPECT_TRUE(hls.IsCombined);
    EXPECT_EQ(hls.CombinedFilePath, m_downloads + "/A/3002/shot.MP4");
    EXPECT_TRUE(hls.IsTranscoded);
    EXPECT_EQ(hls.ThumbnailPath, m_settings.ThumbnailDirectory + "/GCID3002.jpg");
    const Trellick::ShotInfo mp4 = find(3003);
    EXPECT_EQ(mp4.Status, ShotStatus::Combined);
    EXPECT_FALSE(mp4.IsCombined); // its combined file was deleted
    EXPECT_EQ(mp4.CombinedFilePath, m_downloads + "/A/3003/shot.MP4");
    EXPECT_FALSE(mp4.IsTranscoded); // MP4 while HLS is configured
    EXPECT_EQ(mp4.ThumbnailPath, m_settings.ThumbnailDirectory + "/GCID3003.png");
    // The row says Transcoded in the configured format, but the flag follows the file, and the
    // playlist was never made.
    EXPECT_FALSE(find(3004).IsTranscoded);
    // The path is that of the link in the thumbnail folder, not of the image it points to.
    EXPECT_EQ(find(3004).ThumbnailPath, m_settings.ThumbnailDirectory + "/GCID3004.png");
    EXPECT_TRUE(StopWithin(100));

    // With MP4 configured the MP4 output counts.
    m_pController.reset();
    // Rows and files stay as they were and only the configured format changes, so the flags of
    // 3002 and 3003 swap.
    m_app.TranscodeType = Trellick::TranscodeType::MP4;
    // Drops the two earlier lists, so the first list recorded from here on is the new
    // controller's.
    m_view.ClearRecords();
    StartLoggedIn(m_app);
    ASSERT_TRUE(WaitUntil([&] { return m_view.DownloadLists().size() == 1; }));
    const auto again = m_view.DownloadLists().front();
    for (const Trellick::ShotInfo& shot : again)
    {
        if (shot.ShotNumber == 3003)
        {
            EXPECT_TRUE(shot.IsTranscoded);
        }
        if (shot.ShotNumber == 3002)
        {
            EXPECT_FALSE(shot.IsTranscoded);
        }
    }
    ASSERT_TRUE(StopWithin(100));
}

} // namespace
