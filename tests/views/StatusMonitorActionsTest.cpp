/*
 * Drives the status panel's actions: download, forced download, suspend, preview, open folder,
 * drag out, large thumbnail and context menu. Shots go in through AddShot, rows are selected in
 * the panel's table, and an action then runs by direct call, button or menu entry. The effects are
 * read from recorders: requests in the fake controller, message boxes in m_boxes, opened URLs in
 * m_urls and lines in the recording logger. Answers to questions and results of the controller
 * have to be set before the action that uses them.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include "EventLoop.h"
#include "StatusPanelFixture.h"
#include "Trellick/Model/ModelResult.h"
#include "UrlRecorder.h"
#include "View/Dialogs/MetaDataEditDialog.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

// Adds the steps the tests share: building shots, selecting rows and taking what the controller
// recorded.
class StatusMonitorActionsTest : public StatusPanelFixture
{
protected:
    FakeAppController& Controller() { return m_context.m_controller; }
    // A shot of the list (the fixture's shots of small numbers would have the blank row's ID).
    static ShotInfo Row(int number, ShotStatus status = ShotStatus::None)
    {
        ShotInfo shot = Shot(number, status);
        shot.ShotID = number;
        return shot;
    }
    // selectedRows lists a row when all its columns are selected, and gives its index in column 0.
    QList<QModelIndex> Selected() { return Table()->selectionModel()->selectedRows(0); }
    void SelectAll() { Table()->selectAll(); }
    // The false means forced; the plain download passes true, and the same flag comes back in the
    // recorded requests.
    void ForceDownloadOfTheSelection() { m_panel.StartShotDownload(Selected(), false); }
    std::vector<std::pair<int, bool>> TakeDownloads()
    {
        std::vector<std::pair<int, bool>> downloads;
        // Swapping empties the controller's list, so a check sees just the requests made since the
        // previous one.
        downloads.swap(Controller().m_downloads);
        return downloads;
    }
    size_t LogCount(const std::string& line)
    {
        // Kept in a variable so that begin and end belong to the same list. Lines are compared
        // whole, not by part.
        const std::vector<std::string> log = m_context.m_recordingLogger.GetMessages();
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }
    void Press(int row)
    {
        // Emits the table's pressed signal by name. That alone selects nothing, so the tests
        // select the row first.
        QMetaObject::invokeMethod(Table(), "pressed", Q_ARG(QModelIndex, Model()->index(row, 0)));
    }

    UrlRecorder m_urls;
};

using Pairs = std::vector<std::pair<int, bool>>;

// Force download asks first and requests Error shots only, each once until
// its status moves away from Requested.
TEST_F(StatusMonitorActionsTest, ForcedDownloadRequestsEachErrorShotOnce)
{
    m_panel.AddShot(std::vector<ShotInfo>{Row(1, ShotStatus::Error), Row(2, ShotStatus::Error),
                                          Row(3, ShotStatus::Downloaded)});
    SelectAll();
    m_boxes.m_userAnswer = QMessageBox::Yes;
    ForceDownloadOfTheSelection();
    // Shot 3 is selected too, but it is not in Error and is left out.
    EXPECT_EQ(TakeDownloads(), (Pairs{{1, false}, {2, false}}));
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "If the selected shot is an error clip, it will be downloaded again.");
    EXPECT_EQ(m_boxes.m_boxes[0].title, "Confirmation");
    EXPECT_EQ(m_boxes.m_boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(m_boxes.m_boxes[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(LogCount("Force download button clicked."), 1u);

    // Both shots are still in Error here, so the panel has to remember what it already requested.
    ForceDownloadOfTheSelection();
    EXPECT_TRUE(TakeDownloads().empty());
    // Requested does not free shot 1. Moving on to Downloading does, and once back in Error it can
    // be forced again. Shot 2 has kept its status all along and stays blocked, so the next request
    // holds shot 1 alone.
    m_panel.SetShotStatus(1, ShotStatus::Requested);
    ForceDownloadOfTheSelection();
    EXPECT_TRUE(TakeDownloads().empty());
    m_panel.SetShotStatus(1, ShotStatus::Downloading);
    m_panel.SetShotStatus(1, ShotStatus::Error);
    ForceDownloadOfTheSelection();
    EXPECT_EQ(TakeDownloads(), (Pairs{{1, false}}));

    // No: nothing is requested. No selection: the question, then nothing.
    m_panel.SetShotStatus(2, ShotStatus::Error);
    m_panel.SetShotStatus(2, ShotStatus::Downloading);
    m_panel.SetShotStatus(2, ShotStatus::Error);
    // Shot 2 has just gone through Downloading back to Error and could be forced again, so it is
    // the No that keeps the request list empty.
    m_boxes.m_userAnswer = QMessageBox::No;
    ForceDownloadOfTheSelection();
    EXPECT_TRUE(TakeDownloads().empty());
    m_boxes.m_userAnswer = QMessageBox::Yes;
    Table()->clearSelection();
    const size_t boxes = m_boxes.m_boxes.size();
    ForceDownloadOfTheSelection();
    EXPECT_TRUE(TakeDownloads().empty());
    EXPECT_EQ(m_boxes.m_boxes.size(), boxes + 1);
    // Six calls in all: the click is logged even when the answer is No or nothing is selected.
    EXPECT_EQ(LogCount("Force download button clicked."), 6u);
}

// A forced request that the controller refuses does not wait for a status
// that never comes: the shot can be forced again.
TEST_F(StatusMonitorActionsTest, RefusedForcedRequestCanBeSentAgain)
{
    m_panel.AddShot(Row(1, ShotStatus::Error));
    // A shot added singly becomes a row through the event loop; selecting before that would select
    // nothing.
    ASSERT_TRUE(ProcessEventsUntil([this]() { return Table()->model()->rowCount() == 1; }));
    SelectAll();
    m_boxes.m_userAnswer = QMessageBox::Yes;
    Controller().m_downloadResults[1] = MODEL_E_NETWORK_SETTINGS;
    ForceDownloadOfTheSelection();
    EXPECT_EQ(TakeDownloads(), (Pairs{{1, false}}));
    Controller().m_downloadResults.clear();
    // No status has changed in between, so the refusal itself has to lift the block on shot 1.
    ForceDownloadOfTheSelection();
    EXPECT_EQ(TakeDownloads(), (Pairs{{1, false}}));
}

// Download requests every selected shot whatever its status; of the known
// failures only the first of a click shows its message.
TEST_F(StatusMonitorActionsTest, DownloadShowsTheFirstKnownFailureOnly)
{
    m_panel.AddShot(std::vector<ShotInfo>{Row(1, ShotStatus::Downloaded), Row(2, ShotStatus::None),
                                          Row(3, ShotStatus::Error), Row(4)});
    // The blank row must not become a fifth request when everything is selected.
    Model()->SetDummyData();
    // E_FAIL for shot 1 brings no message, so the one box comes from shot 2, and the failure of
    // shot 3 stays silent. Failures do not end the run, so shot 4 is still requested.
    Controller().m_downloadResults = {{1, E_FAIL}, {2, MODEL_E_INVALID_DIRECTORY}, {3, MODEL_E_SETTINGS}};
    SelectAll();
    m_panel.StartShotDownload(Selected(), true);
    EXPECT_EQ(TakeDownloads(), (Pairs{{1, true}, {2, true}, {3, true}, {4, true}}));
    // A single box also shows that the plain download asks no question beforehand.
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Please check the existence of the destination folder and access rights.");
    EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(LogCount("Download button clicked."), 1u);

    Table()->clearSelection();
    m_panel.StartShotDownload(Selected(), true);
    EXPECT_TRUE(TakeDownloads().empty());
    EXPECT_EQ(LogCount("Download button clicked."), 2u);
}

TEST_F(StatusMonitorActionsTest, SuspendAsksForRequestedAndDownloadingShots)
{
    m_panel.AddShot(std::vector<ShotInfo>{Row(1, ShotStatus::Requested), Row(2, ShotStatus::Downloading),
                                          Row(3, ShotStatus::Downloaded), Row(4, ShotStatus::Suspended)});
    SelectAll();
    m_panel.SuspendShotDownload(Selected());
    // Shots 3 and 4 are selected as well, but their statuses leave nothing to suspend.
    EXPECT_EQ(Controller().m_suspends, (std::vector<int>{1, 2}));
    EXPECT_EQ(LogCount("Download suspend button clicked."), 1u);
}

// The preview page goes into the temporary directory (created as needed) under
// the clip ID made into one safe file name, and is opened through the views' opener.
TEST_F(StatusMonitorActionsTest, PreviewWritesThePageUnderASafeNameAndOpensIt)
{
    ShotInfo shot = Row(1);
    shot.GlobalClipID = "../../evil id";
    shot.Metadata.StreamURL = "http://127.0.0.1:8080/stream/1/index.m3u8";
    m_panel.AddShot(std::vector<ShotInfo>{Row(2), shot});

    // Row 0 is the shot this test gives no stream URL, and rows 5 and -1 do not exist; none of
    // them opens or logs anything.
    m_panel.PreviewShot(0);
    m_panel.PreviewShot(5);
    m_panel.PreviewShot(-1);
    EXPECT_TRUE(m_urls.m_urls.empty());
    EXPECT_EQ(LogCount("Shot preview button clicked."), 0u);

    // btPlay starts disabled and this click enables it; clicking a disabled button would do
    // nothing.
    Find<QCheckBox>("chkStatusMode")->click();
    Table()->selectRow(1);
    Find<QPushButton>("btPlay")->click();
    ASSERT_EQ(m_urls.m_urls.size(), 1u);
    const QString temp = QString::fromStdString(m_context.GetTempDirectory());
    const QString page = m_urls.m_urls[0].toLocalFile();
    EXPECT_EQ(QFileInfo(page).absolutePath(), QDir(temp).absolutePath());
    // The length stays the same: the two leading dots, both slashes and the space each become an
    // underscore, while the inner dots remain. With no slash left in the name, the page lands
    // directly in the temporary directory.
    EXPECT_EQ(QFileInfo(page).fileName(), "___.._evil_id.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("http://127.0.0.1:8080/stream/1/index.m3u8?ignoreTraffic=true"));
    EXPECT_EQ(LogCount("Shot preview button clicked."), 1u);
}

// Open folder: the download folder the controller knows, else the shot's own
// folder, else a message.
TEST_F(StatusMonitorActionsTest, OpenFolderFallsBackToTheShotFolder)
{
    QTemporaryDir known;
    QTemporaryDir own;
    ShotInfo withOwn = Row(2);
    withOwn.ShotDirectory = own.path().toStdString();
    m_panel.AddShot(std::vector<ShotInfo>{Row(1), withOwn, Row(3)});
    Controller().m_downloadedDirs[1] = known.path().toStdString();

    m_panel.OpenDownloadDirectory(0);
    m_panel.OpenDownloadDirectory(1);
    // Row 7 does not exist: nothing opens, and no message appears either.
    m_panel.OpenDownloadDirectory(7);
    ASSERT_EQ(m_urls.m_urls.size(), 2u);
    EXPECT_EQ(m_urls.m_urls[0], QUrl::fromLocalFile(known.path()));
    EXPECT_EQ(m_urls.m_urls[1], QUrl::fromLocalFile(own.path()));
    EXPECT_TRUE(m_boxes.m_boxes.empty());

    // Shot 3 has neither folder, so the message comes and no further URL is opened.
    m_panel.OpenDownloadDirectory(2);
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Folders that have not started downloading cannot be opened.");
    EXPECT_EQ(m_urls.m_urls.size(), 2u);
}

TEST_F(StatusMonitorActionsTest, StatusModeAndTheForceDownloadButton)
{
    auto* pDownload = Find<QPushButton>("btDL");
    auto* pForce = Find<QPushButton>("btForceDL");
    for (const char* name : {"btDL", "btPause", "btPlay", "btForceDL"})
        EXPECT_FALSE(Find<QPushButton>(name)->isEnabled()) << name;
    Find<QCheckBox>("chkStatusMode")->click();
    for (const char* name : {"btDL", "btPause", "btPlay"})
        EXPECT_TRUE(Find<QPushButton>(name)->isEnabled()) << name;

    m_panel.AddShot(std::vector<ShotInfo>{Row(1, ShotStatus::Downloaded), Row(2, ShotStatus::Error)});
    Table()->selectRow(1);
    Press(1);
    EXPECT_FALSE(pForce->isEnabled()) << "the downloads do not run";
    // The button is worked out anew on a press, so the flag takes effect with the next Press.
    Controller().m_isDownloadRunning = true;
    Press(1);
    EXPECT_TRUE(pForce->isEnabled());
    Table()->selectRow(0);
    Press(0);
    EXPECT_FALSE(pForce->isEnabled()) << "no Error shot selected";

    // In Status Mode a press does not enable it, and an enabled button stays so.
    m_panel.SetForceDownloadButtonEnable(true);
    EXPECT_TRUE(pForce->isEnabled());
    // The second click on the box disables btDL again but leaves the already enabled force button
    // alone.
    Find<QCheckBox>("chkStatusMode")->click();
    EXPECT_FALSE(pDownload->isEnabled());
    EXPECT_TRUE(pForce->isEnabled());
    // Once switched off in this state, the button stays off: neither the direct call nor a press
    // on a selected Error shot with downloads running enables it.
    m_panel.SetForceDownloadButtonEnable(false);
    m_panel.SetForceDownloadButtonEnable(true);
    EXPECT_FALSE(pForce->isEnabled());
    Table()->selectRow(1);
    Press(1);
    EXPECT_FALSE(pForce->isEnabled());
}

// The files dragged out are the downloaded clip files that exist, shot by shot.
TEST_F(StatusMonitorActionsTest, DragListsTheExistingClipFilesOfTheSelection)
{
    QTemporaryDir directory;
    const QString a = directory.filePath("a.mp4");
    const QString b = directory.filePath("b.mp4");
    for (const QString& path : {a, b})
    {
        QFile file(path);
        // Opening for writing creates an empty file, which is enough for a check of existence.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // gone.mp4 is never created, so it has to drop out. Shot 1 stands before shot 3, so b.mp4 is
    // listed before a.mp4: the order of the shots counts, not that of the file names.
    Controller().m_clipFiles[1] = {b.toStdString(), directory.filePath("gone.mp4").toStdString()};
    Controller().m_clipFiles[3] = {a.toStdString()};
    m_panel.AddShot(std::vector<ShotInfo>{Row(1), Row(2), Row(3)});
    SelectAll();
    QStringList paths;
    // Calls the table's provider directly, so no real drag has to be carried out.
    Table()->m_dragFilesProvider(paths);
    EXPECT_EQ(paths, (QStringList{b, a}));
}

TEST_F(StatusMonitorActionsTest, SelectionShowsTheLargeThumbnail)
{
    QTemporaryDir directory;
    const QString image = directory.filePath("thumb.png");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(image));
    ShotInfo shot = Row(1);
    shot.ThumbnailPath = image.toStdString();
    m_panel.AddShot(std::vector<ShotInfo>{shot, Row(2)});
    auto* pLabel = Find<QLabel>("lblShotThumbnail");

    Table()->selectRow(0);
    EXPECT_FALSE(pLabel->pixmap(Qt::ReturnByValue).isNull());
    // The picture of the row selected before must not stay for a shot without a thumbnail.
    Table()->selectRow(1);
    EXPECT_TRUE(pLabel->pixmap(Qt::ReturnByValue).isNull());
    // Brings the picture back first, so that the empty label afterwards is due to clearing the
    // selection.
    Table()->selectRow(0);
    Table()->clearSelection();
    EXPECT_TRUE(pLabel->pixmap(Qt::ReturnByValue).isNull());
}

// The context menu's entries act on the top selected row.
TEST_F(StatusMonitorActionsTest, ContextMenuOpensTheFolderAndTheMetadataDialog)
{
    QTemporaryDir known;
    m_panel.AddShot(std::vector<ShotInfo>{Row(1), Row(2)});
    Controller().m_downloadedDirs[2] = known.path().toStdString();
    auto* pMenu = m_panel.findChild<QMenu*>();
    ASSERT_NE(pMenu, nullptr);
    const QList<QAction*> actions = pMenu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Open folder");
    EXPECT_EQ(actions[1]->text(), "Edit metadata");

    // With no selection neither entry may act. A modal dialog opened here would block the test, as
    // no timer is set yet to close it.
    actions[1]->trigger();
    actions[0]->trigger();
    EXPECT_TRUE(m_urls.m_urls.empty()) << "nothing selected";

    Table()->selectRow(1);
    actions[0]->trigger();
    ASSERT_EQ(m_urls.m_urls.size(), 1u);
    EXPECT_EQ(m_urls.m_urls[0], QUrl::fromLocalFile(known.path()));

    Controller().m_metadata.Creator = "Kei";
    QString creator;
    // Has to be queued before the trigger: the dialog is modal and trigger returns after it
    // closes, so the timer fires inside the dialog's own event loop, reads the field and closes
    // it.
    QTimer::singleShot(0, [&creator]() {
        auto* pDialog = qobject_cast<MetaDataEditDialog*>(QApplication::activeModalWidget());
        // Without a dialog creator stays empty, and the check below fails instead of the callback
        // using a null pointer.
        if (pDialog == nullptr)
            return;
        creator = pDialog->findChild<QLineEdit*>("ledCreator")->text();
        pDialog->reject();
    });
    actions[1]->trigger();
    EXPECT_EQ(creator, "Kei");
    // Rejecting the dialog must write nothing back to the controller.
    EXPECT_TRUE(Controller().m_metadataWrites.empty());
}

} // namespace
