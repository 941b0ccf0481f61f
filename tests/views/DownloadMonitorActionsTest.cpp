/*
 * Checks what the buttons and row actions of the download monitor panel ask of the controller, the
 * desktop and the disk. Shots are delivered first, rows are selected, then the action runs and the
 * test reads the fake controller's records or the recorded URLs. Selections use row numbers while
 * requests carry shot IDs, so the expected values rest on the newest-first order of the delivered
 * list. The panel is built on first use, so the configuration is overridden before that.
 */
#include "DownloadPanelFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "UrlRecorder.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;
using Trellick::TranscodeType;

class DownloadMonitorActionsTest : public DownloadPanelFixture
{
protected:
    // One shot of each kind, shown newest first in this order.
    void DeliverMix()
    {
        // IsCombined is kept apart from the status: shot 7 has the flag and the status Error at
        // once. The falling dates put shots 1 to 7 in rows 0 to 6, so a row number is the ID minus
        // one.
        ShotInfo combined = Shot(4, ShotStatus::Combined, "2024-01-06");
        combined.IsCombined = true;
        ShotInfo combinedFailed = Shot(7, ShotStatus::Error, "2024-01-03");
        combinedFailed.IsCombined = true;
        Deliver({Shot(1, ShotStatus::Requested, "2024-01-09"), Shot(2, ShotStatus::Combining, "2024-01-08"),
                 Shot(3, ShotStatus::Error, "2024-01-07"), combined, Shot(5, ShotStatus::Downloaded, "2024-01-05"),
                 Shot(6, ShotStatus::Transcoding, "2024-01-04"), combinedFailed});
        ASSERT_EQ(Rows(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7}));
    }
    std::vector<std::string> Logged() { return m_context.m_recordingLogger.GetMessages(); }
    // Returns void because ASSERT_TRUE leaves the function with a bare return. The parent folders
    // are made first, since opening a file for writing does not create them.
    static void Write(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    UrlRecorder m_urls;
};

TEST_F(DownloadMonitorActionsTest, CombineRequestsTheEligibleShotsOnly)
{
    DeliverMix();
    Find<QPushButton>("btCombine")->click();
    EXPECT_TRUE(Controller().m_combines.empty());
    ASSERT_FALSE(Logged().empty());
    EXPECT_NE(Logged().back().find("Combine button clicked."), std::string::npos);

    // Rows 0 to 5 are shots 1 to 6. Just shot 5, with status Downloaded, is requested; shots that
    // are waiting, in work, failed or already combined are passed over.
    Select({0, 1, 2, 3, 4, 5});
    Find<QPushButton>("btCombine")->click();
    EXPECT_EQ(Controller().m_combines, std::vector<long long>{5});
}

// Transcoding asks for the one format of the configuration, for shots not yet transcoded.
TEST_F(DownloadMonitorActionsTest, TranscodeRequestsTheConfiguredFormat)
{
    m_configuration.Override("Local.Transcode.TransFormat", "string", "MXF");
    DeliverMix();
    EXPECT_EQ(Items("cbTranscode"), QStringList{"MXF"});
    // These rows are shots 1, 4, 5, 6 and 7. Shot 4 shows that a combined shot can still be
    // transcoded; shot 7 is combined too, but its Error status keeps it out.
    Select({0, 3, 4, 5, 6});
    Find<QPushButton>("btTranscode")->click();
    using Request = std::pair<long long, TranscodeType>;
    EXPECT_EQ(Controller().m_transcodes, (std::vector<Request>{{4, TranscodeType::MXF}, {5, TranscodeType::MXF}}));
}

TEST_F(DownloadMonitorActionsTest, TranscodeFormatOtherThanMp4AndMxfIsHls)
{
    for (const char* format : {"MP4", "mp4", ""})
    {
        m_configuration.Override("Local.Transcode.TransFormat", "string", format);
        // Dropping the panel makes the next Items call build a new one, which offers the format
        // just set. The comparison is case-sensitive: "mp4" falls to HLS like the empty text.
        m_pPanel.reset();
        EXPECT_EQ(Items("cbTranscode"), QStringList{std::string(format) == "MP4" ? "MP4" : "HLS"}) << format;
    }
}

// A hand-edited format of another type still gives a working panel, and says why.
TEST_F(DownloadMonitorActionsTest, UnreadableTranscodeFormatOffersHls)
{
    m_configuration.Override("Local.Transcode.TransFormat", "int", "2");
    EXPECT_EQ(Items("cbTranscode"), QStringList{"HLS"});
    bool logged = false;
    for (const std::string& line : Logged())
        logged = logged || line.find("Failed to read the transcode format") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Every failed shot that is shown goes, selected or not; combined ones and hidden ones stay.
TEST_F(DownloadMonitorActionsTest, DeleteRemovesTheShownFailedShots)
{
    DeliverMix();
    Panel().AddShot(Shot(8, ShotStatus::Error, "2024-01-01", "hidden"));
    Combo("cbUsr")->setCurrentText("hidden");
    Find<QPushButton>("btUpdate")->click();
    // A null list keeps the held shots and filters them again with the choices applied by
    // btUpdate.
    Panel().UpdateShotList(nullptr);
    ASSERT_EQ(Rows(), std::vector<int64_t>{8});
    Combo("cbUsr")->setCurrentIndex(0);
    Find<QPushButton>("btUpdate")->click();
    Combo("cbStatus")->setCurrentText("None");
    Panel().UpdateShotList(nullptr);
    ClickHeader(DownloadShotListModel::Media);
    // The author is chosen but not applied, so the eight rows stay. The deletion has to go by the
    // rows shown, not by what the combo box says.
    Combo("cbUsr")->setCurrentText("hidden");
    ASSERT_EQ(Rows().size(), 8u);

    m_context.m_controller.m_isDownloadRunning = true;
    Find<QPushButton>("btDelete")->click();
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text,
              "It cannot be deleted because the download is in progress.\nPlease stop the download and try again.");
    EXPECT_TRUE(Controller().m_downloadedShotDeletions.empty());

    m_context.m_controller.m_isDownloadRunning = false;
    Find<QPushButton>("btDelete")->click();
    ASSERT_EQ(Controller().m_downloadedShotDeletions.size(), 1u);
    std::vector<int64_t> deleted;
    for (const ShotInfo& shot : Controller().m_downloadedShotDeletions[0])
        deleted.push_back(shot.ShotID);
    // The header click came before the deletion, so the order of the IDs is left out of the
    // comparison.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<int64_t>{3, 8}));
    // A deletion that went through clears the sort arrow.
    EXPECT_EQ(Header(DownloadShotListModel::Media), "Media");
}

TEST_F(DownloadMonitorActionsTest, DeleteWithoutFailedShotsKeepsTheArrow)
{
    Deliver({Shot(1), Shot(2)});
    ClickHeader(DownloadShotListModel::Media);
    Find<QPushButton>("btDelete")->click();
    EXPECT_TRUE(Controller().m_downloadedShotDeletions.empty());
    EXPECT_EQ(Header(DownloadShotListModel::Media), QString::fromUtf8("Media ▲"));
}

// The page is named after the clip ID made safe, lies in the temporary directory
// (created as needed) and plays the combined file through an encoded URL.
TEST_F(DownloadMonitorActionsTest, PreviewWritesThePageAndOpensIt)
{
    ShotInfo shot = Shot(5, ShotStatus::Combined, "2024-01-01");
    shot.IsCombined = true;
    // Dots, slash, space and quote become underscores, giving "___evil_id_". Kept as it is, the
    // leading "../" would place the page outside the temporary directory.
    shot.GlobalClipID = "../evil id'";
    Deliver({shot, Shot(6, ShotStatus::Downloaded, "2024-01-02")});
    // The space and the # test the encoding: they become %20 and %23. A bare # would start the
    // fragment of the URL and cut the file name.
    const QString video = QDir(QString::fromStdString(m_context.GetTempDirectory())).filePath("../media/a #1.mp4");
    Controller().m_combinedShotPaths[5] = video.toStdString();

    Panel().PreviewShot(0); // shot 6 has no combined file
    Panel().PreviewShot(2); // the blank row's place
    Panel().PreviewShot(-1);
    EXPECT_TRUE(m_urls.m_urls.empty());

    Select({1, 0});
    // The double click lands on row 0, shot 6, which has no combined file. The page opened is that
    // of shot 5 in row 1, so the preview works from the selection and not just from the clicked
    // row.
    emit Table()->doubleClicked(Model()->index(0, 3));
    ASSERT_EQ(m_urls.m_urls.size(), 1u) << m_urls.m_urls[0].toString().toStdString();
    const QString page = QString::fromStdString(m_context.GetTempDirectory()) + "___evil_id_.html";
    EXPECT_EQ(m_urls.m_urls[0], QUrl::fromLocalFile(page)) << m_urls.m_urls[0].toString().toStdString();
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_TRUE(html.contains(QUrl::fromLocalFile(video).toEncoded() + "?ignoreTraffic=true"));
    EXPECT_TRUE(html.contains("a%20%231.mp4"));
    // One file means that the earlier calls without a result wrote no page.
    EXPECT_EQ(QDir(QString::fromStdString(m_context.GetTempDirectory())).entryList(QDir::Files).size(), 1);
}

TEST_F(DownloadMonitorActionsTest, OpenFolderOfTheCombinedShot)
{
    Deliver({Shot(5, ShotStatus::Combined, "2024-01-01"), Shot(6, ShotStatus::Combined, "2024-01-02")});
    const QString folder = QDir(QString::fromStdString(m_context.GetTempDirectory())).filePath("../shot 5");
    ASSERT_TRUE(QDir().mkpath(folder));
    Controller().m_combinedDirPaths[5] = folder.toStdString();
    // This folder is not created, so opening row 0, which is shot 6, must do nothing.
    Controller().m_combinedDirPaths[6] = folder.toStdString() + "-missing";

    Panel().OpenDownloadDirectory(0);
    Panel().OpenDownloadDirectory(7);
    EXPECT_TRUE(m_urls.m_urls.empty());
    Panel().OpenDownloadDirectory(1);
    ASSERT_EQ(m_urls.m_urls.size(), 1u);
    EXPECT_EQ(m_urls.m_urls[0], QUrl::fromLocalFile(folder));
}

// The drag carries the video files under the selected shots' folders, whatever their case.
TEST_F(DownloadMonitorActionsTest, DragCarriesTheVideoFiles)
{
    const QString root = QString::fromStdString(m_context.GetTempDirectory());
    Write(root + "shot/A001.mov");
    Write(root + "shot/sub/B002.MP4");
    Write(root + "shot/notes.txt");
    ShotInfo shot = Shot(1, ShotStatus::Downloaded, "2024-01-02");
    shot.ShotDirectory = (root + "shot").toStdString();
    ShotInfo empty = Shot(2, ShotStatus::Downloaded, "2024-01-01");
    Deliver({shot, empty});

    Select({0, 1});
    QStringList paths;
    // The provider is called directly, so no real drag is needed. It searches subfolders and skips
    // notes.txt; the paths are sorted afterwards because a directory walk has no guaranteed order.
    Table()->m_dragFilesProvider(paths);
    paths.sort();
    EXPECT_EQ(paths, (QStringList{root + "shot/A001.mov", root + "shot/sub/B002.MP4"}));
}

} // namespace
