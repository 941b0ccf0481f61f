/*
 * Drives a status monitor panel the way a user and a service would, clicking its widgets and
 * calling its update methods, and compares what it shows with what it sends. Edits in the filter
 * widgets stay local until Update stores them; the requests recorded by the fake controller reveal
 * the stored filter, so many checks read the last request beside the widgets. Rows and their
 * changes reach the table model in batches, which is why checks on announcements and on the scroll
 * bar first let events run. The combo for the status filters the loaded rows without a new
 * request, whereas page, date, order and author travel in the request.
 */
#include <functional>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QStorageInfo>

#include "EventLoop.h"
#include "StatusPanelFixture.h"
#include "View/Widgets/StorageGauge.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotSortItem;
using Trellick::ShotSortOrder;
using Trellick::ShotStatus;

using StatusMonitorPanelTest = StatusPanelFixture;

// The page list follows the total; a total that shrinks under the selected page
// selects the last page without asking for a new list.
TEST_F(StatusMonitorPanelTest, PagesFollowTheTotal)
{
    // A page holds 100 shots and the last one may be partly filled: 101 shots make 2 pages, and
    // page 2 then shows "101 - 101". With 500 shots and index 4 selected, a drop to 250 leaves 3
    // pages, so the index falls to 2 and the range reads "201 - 250".
    const struct
    {
        int totalBefore;
        int pageIndexBefore;
        int total;
        int pages;
        int pageIndex;
        const char* range;
    } cases[] = {
        {0, -1, 0, 0, -1, "0 - 0"},
        {0, -1, 100, 1, 0, "1 - 100"},
        {200, 1, 101, 2, 1, "101 - 101"},
        {500, 4, 250, 3, 2, "201 - 250"},
        {500, 4, 100, 1, 0, "1 - 100"},
    };
    for (const auto& c : cases)
    {
        // A new panel for each row keeps the page list and selection of one case out of the next.
        StatusMonitorPanel panel(nullptr, nullptr);
        auto* pPage = panel.findChild<QComboBox*>("cbPage");
        panel.SetTotalShotCount(c.totalBefore);
        pPage->setCurrentIndex(c.pageIndexBefore);
        // Counted only now, because selecting a page sends a request of its own; what follows must
        // add none.
        const size_t requests = Requests().size();

        panel.SetTotalShotCount(c.total);
        EXPECT_EQ(Requests().size(), requests) << c.total;
        EXPECT_EQ(pPage->count(), c.pages) << c.total;
        EXPECT_EQ(pPage->currentIndex(), c.pageIndex) << c.total;
        EXPECT_EQ(pPage->isEnabled(), c.total > 0) << c.total;
        EXPECT_EQ(panel.findChild<QLabel*>("lblShot")->text(), c.range) << c.total;
        EXPECT_EQ(panel.findChild<QLabel*>("lblShotCount")->text(), QString::number(c.total));
        // With no shots the page list is empty and its index is -1, so there is no last entry to
        // read. Otherwise the entries are numbered from 1, and the last one carries the page
        // count.
        if (c.pages > 0)
        {
            EXPECT_EQ(pPage->itemText(c.pages - 1), QString::number(c.pages));
        }
    }

    // The page of the filter stays where the user put it until the next request.
    m_panel.SetTotalShotCount(500);
    // The combo index counts from 0 and the requested page from 1, so index 4 asks for page 5.
    Combo("cbPage")->setCurrentIndex(4);
    ASSERT_EQ(Requests().back().Page, 5);
    m_panel.SetTotalShotCount(250);
    // The page list has already moved to index 2 for the 250 shots, but Refresh sends the stored
    // filter, which still holds page 5.
    Find<QPushButton>("btRefresh")->click();
    EXPECT_EQ(Requests().back().Page, 5);
}

// Update with both bounds on and the start after the end is refused with a message.
TEST_F(StatusMonitorPanelTest, DateOrderIsChecked)
{
    Find<QCheckBox>("chkFrom")->click();
    Find<QCheckBox>("chkTo")->click();
    Find<QDateEdit>("calFrom")->setDate(QDate(2026, 5, 2));
    Find<QDateEdit>("calTo")->setDate(QDate(2026, 5, 1));
    Find<QPushButton>("btUpdate")->click();
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "The start date is set later than the end date.");
    EXPECT_EQ(m_boxes.m_boxes[0].title, "Error");
    EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(m_boxes.m_boxes[0].buttons, QMessageBox::Ok);
    // The refused update must not leave a request behind, since the controller would otherwise
    // load a list for an impossible range.
    EXPECT_TRUE(Requests().empty());

    // Equal dates pass: the check refuses only a start that is strictly later than the end, so a
    // filter for a single day is possible.
    Find<QDateEdit>("calTo")->setDate(QDate(2026, 5, 2));
    Find<QPushButton>("btUpdate")->click();
    ASSERT_FALSE(Requests().empty());
    const Trellick::ShotFilterSettings& sameDay = Requests().back();
    EXPECT_TRUE(sameDay.IsStartDateEnabled && sameDay.IsEndDateEnabled);
    EXPECT_EQ(sameDay.StartDate.year, 2026);
    EXPECT_EQ(sameDay.StartDate.month, 5);
    EXPECT_EQ(sameDay.StartDate.day, 2);
    EXPECT_EQ(sameDay.EndDate.day, 2);

    // With the end bound switched off its date is no longer compared, so April 1 before May 2
    // brings no second message box. The date still travels in the request, and the receiver has to
    // look at the enabled flag before using it.
    Find<QCheckBox>("chkTo")->click();
    Find<QDateEdit>("calTo")->setDate(QDate(2026, 4, 1));
    Find<QPushButton>("btUpdate")->click();
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_FALSE(Requests().back().IsEndDateEnabled);
    EXPECT_EQ(Requests().back().EndDate.month, 4);
}

// Update sends the new filter with the old page, then page 1 (through the page
// list when another page was selected); every request is logged.
TEST_F(StatusMonitorPanelTest, UpdateRequests)
{
    EXPECT_EQ(Find<QDateEdit>("calFrom")->displayFormat(), "yyyy/MM/dd");
    // Index 3 is the fourth entry of the order list, which is one less than the value of the
    // matching SortOrder entry, 4, for StartTC ascending.
    Combo("cbOrder")->setCurrentIndex(3);
    Find<QPushButton>("btUpdate")->click();
    // Before the first Update the stored page is 0, so the pair of requests carries pages 0 and 1.
    // Page 1 is not selected through the list here, because the list is still empty.
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[0].Page, 0);
    EXPECT_EQ(Requests()[1].Page, 1);
    EXPECT_EQ(Requests()[1].SortItem, ShotSortItem::StartTC);
    EXPECT_EQ(Requests()[1].SortOrder, ShotSortOrder::Ascending);

    // 300 shots give three pages, so index 1 exists and selecting it sends the third request, for
    // page 2.
    m_panel.SetTotalShotCount(300);
    Combo("cbPage")->setCurrentIndex(1);
    ASSERT_EQ(Requests().size(), 3u);
    Find<QPushButton>("btUpdate")->click();
    // Update now adds three requests: the new filter with the old page 2, page 1 from the page
    // list jumping back to index 0, and page 1 once more from Update itself.
    ASSERT_EQ(Requests().size(), 6u);
    EXPECT_EQ(Requests()[3].Page, 2);
    EXPECT_EQ(Requests()[4].Page, 1);
    EXPECT_EQ(Requests()[5].Page, 1);
    EXPECT_EQ(Combo("cbPage")->currentIndex(), 0);

    const std::vector<std::string> log = m_context.m_recordingLogger.GetMessages();
    // The six messages match the six requests, so the one caused by the page selection is logged
    // with the same words as those of the button.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Update button clicked."), 6);

    m_panel.ResetShotListPage();
    EXPECT_EQ(Requests().back().Page, 1);
}

// A refresh puts the stored dates and order back into the widgets; the author
// choice stays as the user left it, but the request carries the stored one.
TEST_F(StatusMonitorPanelTest, RefreshDropsUnappliedEdits)
{
    m_panel.AddShot(std::vector<ShotInfo>{Shot(1001, ShotStatus::None, "Ann"), Shot(1002, ShotStatus::None, "Bob")});
    // Applies the untouched filter, so the stored state has no start date, the first sort order
    // and no author. The three edits below are left unapplied.
    Find<QPushButton>("btUpdate")->click();
    Find<QCheckBox>("chkFrom")->click();
    Combo("cbOrder")->setCurrentIndex(5);
    Combo("cbUsr")->setCurrentIndex(2);

    Find<QPushButton>("btRefresh")->click();
    EXPECT_FALSE(Find<QCheckBox>("chkFrom")->isChecked());
    EXPECT_FALSE(Find<QDateEdit>("calFrom")->isEnabled());
    EXPECT_EQ(Combo("cbOrder")->currentIndex(), 0);
    EXPECT_EQ(Combo("cbUsr")->currentText(), "Bob");
    // An empty author in the request stands for "All". The combo shows "Bob" at the same time,
    // because only Update copies the combo's choice into the stored filter.
    EXPECT_EQ(Requests().back().User, "");
    EXPECT_FALSE(Requests().back().IsStartDateEnabled);
}

// The author and media lists are built from the loaded shots: "All" first, then the distinct names
// in sorted order. Clearing the shots and applying a filter affect them differently, which the
// steps below take in turn, each building on the state the previous one left.
TEST_F(StatusMonitorPanelTest, AuthorList)
{
    // The authors b, a, b and an empty one give two entries: the duplicate is merged, and a shot
    // without an author adds nothing.
    m_panel.AddShot(std::vector<ShotInfo>{Shot(1, ShotStatus::None, "b"), Shot(2, ShotStatus::None, "a"),
                                          Shot(3, ShotStatus::None, "b"), Shot(4)});
    EXPECT_EQ(Items("cbUsr"), (QStringList{"All", "a", "b"}));
    m_panel.ClearShotList();
    EXPECT_EQ(Items("cbUsr"), QStringList{"All"});

    m_panel.AddShot(Shot(5, ShotStatus::None, "x", "MEDIA-A"));
    Combo("cbUsr")->setCurrentIndex(1);
    Find<QPushButton>("btUpdate")->click();
    ASSERT_EQ(Requests().back().User, "x");
    // The applied author stays in the list and selected although its shot is gone, so an empty
    // result does not hide which filter is set. The media list drops "MEDIA-A", because that
    // filter was left at "All".
    m_panel.ClearShotList();
    EXPECT_EQ(Items("cbUsr"), (QStringList{"All", "x"}));
    EXPECT_EQ(Combo("cbUsr")->currentIndex(), 1);
    EXPECT_EQ(Items("cbMedia"), QStringList{"All"});

    // The next shot rebuilds the list from the loaded shots only. "x" is not among them, so it
    // disappears and the selection falls back to "All", while the stored filter goes on asking for
    // "x", as the refresh below shows.
    m_panel.AddShot(Shot(6, ShotStatus::None, "a"));
    EXPECT_EQ(Items("cbUsr"), (QStringList{"All", "a"}));
    EXPECT_EQ(Combo("cbUsr")->currentIndex(), 0);
    Find<QPushButton>("btRefresh")->click();
    EXPECT_EQ(Requests().back().User, "x");

    // Shots added one at a time, as a refresh delivers them; a shot whose
    // author changed counts with its new one once the next shot comes.
    m_panel.AddShot(Shot(7, ShotStatus::None, "c", "MEDIA-B"));
    m_panel.AddShot(Shot(8, ShotStatus::None, "a"));
    m_panel.AddShot(Shot(9));
    EXPECT_EQ(Items("cbUsr"), (QStringList{"All", "a", "c"}));
    EXPECT_EQ(Items("cbMedia"), (QStringList{"All", "MEDIA-B"}));
    Trellick::ShotMetadata metadata{};
    metadata.Author = "b";
    // This overload replaces the metadata as a whole. The struct sets only the author, so shot 7
    // loses its media too, and "MEDIA-B" leaves the media list along with the author "c".
    m_panel.UpdateShotMetadata(7, metadata);
    m_panel.AddShot(Shot(10, ShotStatus::None, "a"));
    EXPECT_EQ(Items("cbUsr"), (QStringList{"All", "a", "b"}));
    EXPECT_EQ(Items("cbMedia"), QStringList{"All"});
}

// Covers the gauge on its own, with fixed byte counts, and then inside the panel, where the real
// free space of the temporary folder's drive is shown.
TEST_F(StatusMonitorPanelTest, StorageGauge)
{
    // Sizes are in decimal gigabytes with two decimals: 123456789012 bytes become 123.46. The
    // value counts as low below 1000000000 bytes, so exactly 1.00 GB is not low, and a drive of
    // size zero is.
    const struct
    {
        qint64 available;
        qint64 total;
        const char* text;
        bool low;
    } cases[] = {
        {990000000, 500000000000, "0.99 / 500.00 GB", true},
        {1000000000, 500000000000, "1.00 / 500.00 GB", false},
        {0, 0, "0.00 / 0.00 GB", true},
        {123456789012, 1000204886016, "123.46 / 1000.20 GB", false},
    };
    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected result, so a Format that left the output argument
        // untouched would fail in every case.
        bool low = !c.low;
        EXPECT_EQ(StorageGauge::Format(c.available, c.total, low), c.text);
        EXPECT_EQ(low, c.low) << c.text;
    }

    auto* pValue = Find<QLabel>("lbStorage");
    auto* pCaption = Find<QLabel>("lbDisplayStorage");
    EXPECT_EQ(pCaption->text(), "Storage:");
    m_panel.SetDriveStoragePath(QDir::tempPath().toStdString());
    // Only the shape of the text is checked, because the free space differs between machines and
    // may change while the test runs.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d\\d / \\d+\\.\\d\\d GB$").match(pValue->text()).hasMatch())
        << pValue->text().toStdString();
    // The expected colour is worked out from the same limit as in the table, since a nearly full
    // drive would rightly turn the labels red.
    const bool low = QStorageInfo(QDir::tempPath()).bytesAvailable() < 1000000000;
    const QString style = low ? "QLabel { color : red; }" : "QLabel { color : white; }";
    EXPECT_EQ(pValue->styleSheet(), style);
    EXPECT_EQ(pCaption->styleSheet(), style);

    // An empty path and one that does not exist both give dashes in place of numbers. The colour
    // is not recomputed for them: it stays as the last readable drive left it.
    for (const std::string& path : {std::string(), std::string("/no/such/volume/here")})
    {
        m_panel.SetDriveStoragePath(path);
        EXPECT_EQ(pValue->text(), "-- / -- GB");
        EXPECT_EQ(pValue->styleSheet(), style);
    }
}

// The status filter shows the loaded shots of one status; live updates reach
// hidden shots too and show once the filter lets them through.
TEST_F(StatusMonitorPanelTest, StatusFilterAndLiveUpdates)
{
    std::vector<ShotInfo> page;
    // The remainder of 7 picks i = 7, 47 and 87, so three of the hundred shots are in error,
    // spread over the page.
    for (int i = 0; i < 100; ++i)
        page.push_back(Shot(2000 + i, i % 40 == 7 ? ShotStatus::Error : ShotStatus::Downloaded));
    m_panel.AddShot(page);
    // Swaps the plain refresh button for the other one, so that the check after the filter change
    // can see the plain one return.
    m_panel.SetRefreshState(true);
    EXPECT_TRUE(Find<QPushButton>("btRefresh")->isHidden());

    Combo("cbStatus")->setCurrentIndex(5);
    EXPECT_EQ(Combo("cbStatus")->currentText(), "Error");
    EXPECT_EQ(Rows(), (std::vector<int>{2007, 2047, 2087}));
    EXPECT_FALSE(Find<QPushButton>("btRefresh")->isHidden());
    EXPECT_TRUE(Find<QPushButton>("btRefreshNew")->isHidden());
    // Choosing a status works on the rows already loaded and must not ask the controller for a new
    // page.
    EXPECT_TRUE(m_context.m_controller.m_shotListRequests.empty());

    // The result tells the two kinds of loaded shot apart: shot 2047 passes the filter and gives
    // true, while 2010 is hidden and gives false even though its values are stored. Callers should
    // not read false as "unknown shot".
    EXPECT_TRUE(m_panel.SetShotStatus(2047, ShotStatus::Error));
    EXPECT_FALSE(m_panel.SetShotDownloadProgress(2010, 6, 3, 0.5f, 1048576, 3661));
    EXPECT_FALSE(m_panel.SetShotStatus(2010, ShotStatus::Downloading));
    ShotStatus status = ShotStatus::Error;
    // The lookup covers hidden shots as well, so it finds the status that the call above has just
    // stored.
    EXPECT_TRUE(m_panel.GetShotStatus(2010, status));
    EXPECT_EQ(status, ShotStatus::Downloading);
    status = ShotStatus::Suspended;
    // For a number that is not loaded the lookup returns false and leaves the output argument
    // alone, hence the different value set just before.
    EXPECT_FALSE(m_panel.GetShotStatus(9999, status));
    EXPECT_EQ(status, ShotStatus::Suspended);

    Combo("cbStatus")->setCurrentIndex(2);
    ASSERT_EQ(Rows(), std::vector<int>{2010});
    const QAbstractItemModel* pModel = Model();
    // The values stored while the shot was hidden show up now: 3 of 6 clips with a fraction of
    // 0.5, and 3661 seconds as one hour, one minute and one second.
    EXPECT_EQ(pModel->data(pModel->index(0, ShotListModel::Progress)).toString(), "3/6 : 50.00%");
    EXPECT_EQ(pModel->data(pModel->index(0, ShotListModel::LeftTime)).toString(), "01:01:01");

    // Shots added while a filter is set enter the list; only matching ones are shown.
    m_panel.ClearShotList();
    Combo("cbStatus")->setCurrentIndex(5);
    m_panel.AddShot(std::vector<ShotInfo>{Shot(1, ShotStatus::None), Shot(2, ShotStatus::Downloading),
                                          Shot(3, ShotStatus::Error)});
    EXPECT_EQ(Rows(), std::vector<int>{3});
    m_panel.SetShotPublished(3, true);
    // Rows of the model are counted after filtering, so shot 3 sits in row 0 here although it was
    // added last.
    EXPECT_TRUE(Model()->GetShot(0).IsPublished);
    // Index 0 lifts the filter, and the two shots that were hidden from the moment they were added
    // appear in their original order.
    Combo("cbStatus")->setCurrentIndex(0);
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 3}));
}

// A live report that changes nothing (a service reports the same status of
// thousands of shots on every pass) leaves the list alone; one that changes a
// value announces only the columns that show it.
TEST_F(StatusMonitorPanelTest, LiveReportsAnnounceOnlyWhatChanged)
{
    std::vector<ShotInfo> page;
    for (int i = 0; i < 6; ++i)
        page.push_back(Shot(3000 + i, ShotStatus::Requested));
    // Gives shot 3004 the path that the "thumbnail" case reports again, so that its first call
    // really changes nothing.
    page[4].ThumbnailPath = "/data/thumbnail/3004.jpg";
    m_panel.AddShot(page);
    // Stores the values that the "progress" case repeats. The wait after the spy lets this change
    // be announced first; otherwise it would be counted in the first case.
    m_panel.SetShotDownloadProgress(3001, 6, 3, 0.5f, 1048576, 3661);
    QSignalSpy changed(Model(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(ProcessEventsUntil([&changed]() { return changed.count() >= 1; }));
    // The two calls of a case go to different shots, so an announcement for the unchanged one
    // would show up as a wrong row or a wider range. The row is the shot number less 3000: 3005 is
    // row 5. A new status touches the columns from Status to LeftTime, a new progress only those
    // from Progress on.
    const struct
    {
        const char* name;
        std::function<void(StatusMonitorPanel&)> unchanged;
        std::function<void(StatusMonitorPanel&)> change;
        int row, firstColumn, lastColumn;
    } cases[] = {
        {"status", [](StatusMonitorPanel& p) { p.SetShotStatus(3002, ShotStatus::Requested); },
         [](StatusMonitorPanel& p) { p.SetShotStatus(3005, ShotStatus::Downloading); }, 5, ShotListModel::Status,
         ShotListModel::LeftTime},
        {"progress", [](StatusMonitorPanel& p) { p.SetShotDownloadProgress(3001, 6, 3, 0.5f, 1048576, 3661); },
         [](StatusMonitorPanel& p) { p.SetShotDownloadProgress(3003, 6, 4, 0.6f, 1048576, 60); }, 3,
         ShotListModel::Progress, ShotListModel::LeftTime},
        {"published", [](StatusMonitorPanel& p) { p.SetShotPublished(3000, false); },
         [](StatusMonitorPanel& p) { p.SetShotPublished(3002, true); }, 2, ShotListModel::Publish,
         ShotListModel::Publish},
        {"thumbnail", [](StatusMonitorPanel& p) { p.UpdateShotThumbnail(3004, "/data/thumbnail/3004.jpg"); },
         [](StatusMonitorPanel& p) { p.UpdateShotThumbnail(3000, "/data/thumbnail/3000.jpg"); }, 0,
         ShotListModel::Thumbnail, ShotListModel::Thumbnail},
    };
    for (const auto& c : cases)
    {
        changed.clear();
        // Both calls are made before any event is handled, so they would fall into the same batch.
        c.unchanged(m_panel);
        c.change(m_panel);
        ASSERT_TRUE(ProcessEventsUntil([&changed]() { return changed.count() >= 1; })) << c.name;
        // One more round of events gives a late second announcement the chance to arrive before
        // the count is checked.
        QCoreApplication::processEvents();
        ASSERT_EQ(changed.count(), 1) << c.name;
        // The first two arguments of dataChanged are the top left and bottom right cells of the
        // changed block.
        EXPECT_EQ(changed[0][0].toModelIndex(), Model()->index(c.row, c.firstColumn)) << c.name;
        EXPECT_EQ(changed[0][1].toModelIndex(), Model()->index(c.row, c.lastColumn)) << c.name;
    }
}

// The two metadata overloads differ in reach: one writes just the fields a user can edit, the
// other replaces everything. The shot starts with values on both sides of that line.
TEST_F(StatusMonitorPanelTest, MetadataAndThumbnailUpdates)
{
    ShotInfo shot = Shot(1001, ShotStatus::None, "Ann");
    shot.Metadata.ClipName = "A001C001";
    shot.Metadata.Reporter = "old";
    m_panel.AddShot(shot);

    Trellick::ShotMetadataUpdateInfo edit{};
    edit.UserClipName = "Evening News 2-1";
    edit.Latitude = "35.6581";
    edit.SceneNum = 2;
    edit.TakeNum = 1;
    // Every editable field is written, also those left empty in the struct, so the old reporter is
    // erased. The clip name and the author are not part of the editable set and survive. To keep a
    // field, a caller has to fill in its present value.
    m_panel.UpdateShotMetadata(1001, edit);
    const Trellick::ShotMetadata& metadata = Model()->GetShot(0).Metadata;
    EXPECT_EQ(metadata.UserClipName, "Evening News 2-1");
    EXPECT_EQ(metadata.Latitude, "35.6581");
    EXPECT_EQ(metadata.SceneNum, 2u);
    EXPECT_EQ(metadata.Reporter, "");
    EXPECT_EQ(metadata.ClipName, "A001C001");
    EXPECT_EQ(metadata.Author, "Ann");

    Trellick::ShotMetadata whole{};
    whole.Author = "Bob";
    // The clip name kept by the edit above is lost here, because the struct does not carry it.
    m_panel.UpdateShotMetadata(1001, whole);
    EXPECT_EQ(Model()->GetShot(0).Metadata.ClipName, "");
    m_panel.UpdateShotThumbnail(1001, "/data/thumbnail/1001.jpg");
    EXPECT_EQ(Model()->GetShot(0).ThumbnailPath, "/data/thumbnail/1001.jpg");
    // A null path is accepted and clears the thumbnail.
    m_panel.UpdateShotThumbnail(1001, nullptr);
    EXPECT_EQ(Model()->GetShot(0).ThumbnailPath, "");
}

// The filter box starts collapsed to its header row; its summary is the tool tip
// while it is collapsed.
TEST_F(StatusMonitorPanelTest, FilterBoxCollapses)
{
    auto* pFilter = Find<QWidget>("wgFilter");
    auto* pGroup = Find<QGroupBox>("grpFiltering");
    auto* pThumbnail = Find<QLabel>("lblShotThumbnail");
    EXPECT_EQ(pFilter->minimumHeight(), 135);
    EXPECT_EQ(pGroup->height(), 46);
    EXPECT_EQ(pThumbnail->height(), 136);

    Find<QCheckBox>("chkGroup")->click();
    // Opening adds 115 pixels to both the area and the group box (135 to 250, 46 to 161), while
    // the thumbnail beside them keeps its height of 136.
    EXPECT_EQ(pFilter->minimumHeight(), 250);
    EXPECT_EQ(pGroup->height(), 161);
    EXPECT_EQ(pThumbnail->height(), 136);
    EXPECT_TRUE(pGroup->toolTip().isEmpty());

    Find<QCheckBox>("chkFrom")->click();
    Find<QDateEdit>("calFrom")->setDate(QDate(2026, 5, 1));
    Find<QPushButton>("btUpdate")->click();
    Find<QCheckBox>("chkGroup")->click();
    EXPECT_EQ(pFilter->minimumHeight(), 135);
    // The end bound is off, so the summary shows dashes for it instead of the date held by the
    // widget.
    EXPECT_EQ(pGroup->toolTip(), "2026/05/01 ~ ----/--/--\nAuthor : All\nMedia : All\nSort order : Upload(descending)");
}

// While the controller refreshes the list its controls are locked; afterwards
// a shown vertical scroll bar brings the blank last row.
TEST_F(StatusMonitorPanelTest, RefreshLocksTheListControls)
{
    // A hundred rows do not fit into this height, and the panel has to be visible for the table to
    // lay itself out and show its scroll bar.
    m_panel.resize(1081, 600);
    m_panel.show();
    std::vector<ShotInfo> page;
    for (int i = 0; i < 100; ++i)
        page.push_back(Shot(3000 + i));

    // The calls follow the order of a refresh: lock, clear, set the total, add the rows, unlock.
    m_panel.SetUpdateEnable(false);
    m_panel.ClearShotList();
    m_panel.SetTotalShotCount(100);
    m_panel.AddShot(page);
    for (const char* name : {"btUpdate", "btRefresh", "btRefreshNew", "cbUsr", "cbMedia"})
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    for (const char* name : {"cbPage", "cbStatus", "cbOrder"})
        EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
    ASSERT_TRUE(ProcessEventsUntil([this]() { return Table()->m_isVerticalScrollBarShown; }));
    // The scroll bar is already shown, yet the extra row waits for the unlock, so no blank row
    // gets in among shots that are still arriving.
    EXPECT_EQ(Model()->rowCount(), 100);

    m_panel.SetUpdateEnable(true);
    ASSERT_EQ(Model()->rowCount(), 101);
    // The blank row comes after the hundred shots, at index 100, and is recognised by this ID.
    // Code that walks the rows has to expect it.
    EXPECT_EQ(Model()->GetShot(100).ShotID, -999);
    EXPECT_TRUE(Find<QWidget>("btUpdate")->isEnabled());
}

// Checks the mapping in both directions, so that an entry chosen in the combo can be turned into
// sort keys for a request and found again from the stored keys.
TEST(StatusMonitorSortOrderTest, ComboEntriesMapToServiceKeys)
{
    using Panel = StatusMonitorPanel;
    const struct
    {
        int entry;
        ShotSortItem item;
        ShotSortOrder order;
    } cases[] = {
        {1, ShotSortItem::UploadDate, ShotSortOrder::Descending},  {2, ShotSortItem::UploadDate, ShotSortOrder::Ascending},
        {3, ShotSortItem::StartTC, ShotSortOrder::Descending},     {4, ShotSortItem::StartTC, ShotSortOrder::Ascending},
        {5, ShotSortItem::Duration, ShotSortOrder::Descending},    {6, ShotSortItem::Duration, ShotSortOrder::Ascending},
        {7, ShotSortItem::UserClipName, ShotSortOrder::Descending}, {8, ShotSortItem::UserClipName, ShotSortOrder::Ascending},
    };
    for (const auto& c : cases)
    {
        ShotSortItem item;
        ShotSortOrder order;
        Panel::ToSortItemAndOrder(static_cast<Panel::SortOrder>(c.entry), item, order);
        EXPECT_EQ(item, c.item) << c.entry;
        EXPECT_EQ(order, c.order) << c.entry;
        EXPECT_EQ(Panel::ToSortOrder(c.item, c.order), c.entry);
    }
    // Values outside the table fall back instead of failing: an unknown entry gives None for both
    // keys, and an unknown item, or a known item without an order, gives entry 0.
    ShotSortItem item;
    ShotSortOrder order;
    Panel::ToSortItemAndOrder(static_cast<Panel::SortOrder>(9), item, order);
    EXPECT_EQ(item, ShotSortItem::None);
    EXPECT_EQ(order, ShotSortOrder::None);
    EXPECT_EQ(Panel::ToSortOrder(static_cast<ShotSortItem>(5), ShotSortOrder::Ascending), 0);
    EXPECT_EQ(Panel::ToSortOrder(ShotSortItem::Duration, ShotSortOrder::None), 0);
}

} // namespace
