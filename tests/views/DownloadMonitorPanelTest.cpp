/*
 * Checks how the download monitor panel keeps its list of shots and shows part of it. The panel
 * holds the whole list; the table model holds the rows that pass the applied filter. A status
 * choice rebuilds the rows at once, while dates, author and media wait for btUpdate and the next
 * UpdateShotList. Header clicks reorder the shown rows until the next rebuild, so the sequence of
 * steps before a check matters. The static sort functions are tested without a panel.
 */
#include "DownloadPanelFixture.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include "EventLoop.h"

namespace {

using Panel = DownloadMonitorPanel;
using Trellick::ShotInfo;
using Trellick::ShotSortItem;
using Trellick::ShotSortOrder;
using Trellick::ShotStatus;

// Inside the tests of this class Panel() calls the fixture's method, which hides the Panel alias;
// the plain TEST cases use the alias to reach the static functions.
class DownloadMonitorPanelTest : public DownloadPanelFixture
{
};

TEST(DownloadSortOrderTest, ConversionTable)
{
    // The orders are written as plain numbers, so renumbering the enum makes this fail. Odd
    // numbers sort descending and even ones ascending.
    const struct
    {
        int order;
        ShotSortItem item;
        ShotSortOrder direction;
    } table[] = {
        {1, ShotSortItem::UploadDate, ShotSortOrder::Descending},  {2, ShotSortItem::UploadDate, ShotSortOrder::Ascending},
        {3, ShotSortItem::StartTC, ShotSortOrder::Descending},     {4, ShotSortItem::StartTC, ShotSortOrder::Ascending},
        {5, ShotSortItem::Duration, ShotSortOrder::Descending},    {6, ShotSortItem::Duration, ShotSortOrder::Ascending},
        {7, ShotSortItem::UserClipName, ShotSortOrder::Descending}, {8, ShotSortItem::UserClipName, ShotSortOrder::Ascending},
    };
    for (const auto& row : table)
    {
        ShotSortItem item;
        ShotSortOrder direction;
        Panel::ToSortItemAndOrder(static_cast<Panel::SortOrder>(row.order), item, direction);
        EXPECT_EQ(item, row.item) << row.order;
        EXPECT_EQ(direction, row.direction) << row.order;
        EXPECT_EQ(Panel::ToSortOrder(row.item, row.direction), row.order);
    }
    // The outputs start with valid values to show that an unknown order overwrites them with None
    // instead of leaving them.
    ShotSortItem item = ShotSortItem::Duration;
    ShotSortOrder direction = ShotSortOrder::Ascending;
    Panel::ToSortItemAndOrder(static_cast<Panel::SortOrder>(9), item, direction);
    EXPECT_EQ(item, ShotSortItem::None);
    EXPECT_EQ(direction, ShotSortOrder::None);
    // An item or a direction without an entry gives 0, the value for which SortShotList leaves a
    // list unsorted.
    EXPECT_EQ(Panel::ToSortOrder(static_cast<ShotSortItem>(5), ShotSortOrder::Ascending), 0);
    EXPECT_EQ(Panel::ToSortOrder(ShotSortItem::Duration, ShotSortOrder::None), 0);
}

// The chosen order sorts the texts bytewise; an empty key is the smallest.
TEST(DownloadSortOrderTest, SortByOrder)
{
    const auto ids = [](const std::vector<ShotInfo>& shots) {
        std::vector<int64_t> result;
        for (const ShotInfo& shot : shots)
            result.push_back(shot.ShotID);
        return result;
    };
    std::vector<ShotInfo> shots(4);
    // Shot 1 is 00:00 UTC and shot 3 is 13:00 UTC on the same day, so by time shot 3 is the newer.
    // As text "T09" is greater than "T08", which puts shot 1 ahead of it in descending order.
    const char* const uploads[] = {"2024-01-02T09:00:00+09:00", "", "2024-01-02T08:00:00-05:00",
                                   "2024-01-10T00:00:00+09:00"};
    // Bytewise, the empty name comes before "B" (0x42), then "a" (0x61) and "b" (0x62), which
    // gives 4, 2, 3, 1. A case-insensitive sort would put "a" ahead of "B".
    const char* const names[] = {"b", "B", "a", ""};
    for (size_t i = 0; i < shots.size(); ++i)
    {
        shots[i].ShotID = static_cast<int64_t>(i + 1);
        shots[i].Updated = uploads[i];
        shots[i].Metadata.UserClipName = names[i];
    }
    std::vector<ShotInfo> sorted = shots;
    Panel::SortShotList(sorted, Panel::UploadDescending);
    EXPECT_EQ(ids(sorted), (std::vector<int64_t>{4, 1, 3, 2})); // written digits, not instants
    Panel::SortShotList(sorted, Panel::UploadAscending);
    EXPECT_EQ(ids(sorted), (std::vector<int64_t>{2, 3, 1, 4}));
    Panel::SortShotList(sorted, Panel::UserClipNameAscending);
    EXPECT_EQ(ids(sorted), (std::vector<int64_t>{4, 2, 3, 1}));

    std::vector<ShotInfo> unchanged = shots;
    Panel::SortShotList(unchanged, static_cast<Panel::SortOrder>(0));
    EXPECT_EQ(ids(unchanged), ids(shots));
    std::vector<ShotInfo> one{shots[1]};
    Panel::SortShotList(one, Panel::UploadDescending);
    EXPECT_EQ(one.front().ShotID, 2);
}

TEST_F(DownloadMonitorPanelTest, StartsCollapsedAndAsksForTheList)
{
    Panel();
    EXPECT_FALSE(Find<QCheckBox>("chkGroup")->isChecked());
    EXPECT_EQ(Find<QLabel>("lblShotThumbnail")->size(), QSize(211, 136));
    // 46 is the folded height and 161 the open one. The tool tip sums up the filter while the
    // group is folded and is empty once it is open.
    EXPECT_EQ(Find<QGroupBox>("grpFiltering")->height(), 46);
    EXPECT_EQ(Find<QGroupBox>("grpFiltering")->toolTip(),
              "----/--/-- ~ ----/--/--\nAuthor : All\nMedia : All\nSort order : Upload(descending)");
    EXPECT_EQ(Find<QLabel>("lblTotalShots")->text(), "Total shots:");
    EXPECT_EQ(Items("cbStatus"), (QStringList{"None", "Combining", "Combined", "Transcoded", "Error"}));
    EXPECT_EQ(Items("cbTranscode"), QStringList{"HLS"});
    EXPECT_FALSE(Find<QDateEdit>("calFrom")->isEnabled());

    // Building the panel sends one request on its own; StartAfterEndIsRefused counts on it.
    ASSERT_EQ(Controller().m_downloadShotListRequests.size(), 1u);
    const Trellick::ShotFilterSettings& filter = Controller().m_downloadShotListRequests[0];
    EXPECT_EQ(filter.SortItem, ShotSortItem::UploadDate);
    EXPECT_EQ(filter.SortOrder, ShotSortOrder::Descending);
    EXPECT_EQ(filter.Page, 0);
    EXPECT_FALSE(filter.IsStartDateEnabled);
    EXPECT_EQ(filter.StartDate.year, QDate::currentDate().year());

    Find<QCheckBox>("chkGroup")->click();
    EXPECT_EQ(Find<QGroupBox>("grpFiltering")->height(), 161);
    EXPECT_EQ(Find<QGroupBox>("grpFiltering")->toolTip(), "");
}

// The list is kept whole; the table shows what the status, date, author and media filters let through.
TEST_F(DownloadMonitorPanelTest, FiltersTheHeldList)
{
    // Shot 1 lies a minute before the end of 5 January and shot 2 a second after midnight on the
    // 6th, so a range from the 5th to the 5th must take in the whole day and stop there.
    ShotInfo combinedTranscoded = Shot(1, ShotStatus::Transcoded, "2024-01-05T23:59:00+09:00", "alice", "M1");
    combinedTranscoded.IsCombined = true;
    combinedTranscoded.IsTranscoded = true;
    Deliver({combinedTranscoded, Shot(2, ShotStatus::Combining, "2024-01-06T00:00:01+09:00", "bob", "M1"),
             Shot(3, ShotStatus::Error, "", "alice", "M2"), Shot(4, ShotStatus::Downloaded, "2024/01/04 10:00:00")});
    // "2024/" sorts after "2024-": the texts are compared as they are written.
    EXPECT_EQ(Rows(), (std::vector<int64_t>{4, 2, 1, 3}));
    EXPECT_EQ(Find<QLabel>("lblShotCount")->text(), "4");
    // Shot 3 repeats alice and shot 4 is given no author: a name is offered once and an empty one
    // not at all.
    EXPECT_EQ(Items("cbUsr"), (QStringList{"All", "alice", "bob"}));
    EXPECT_EQ(Items("cbMedia"), (QStringList{"All", "M1", "M2"}));

    // Shot 1 appears under Combined and under Transcoded, because its flags count and not just its
    // single status. None switches the status filter off.
    const struct
    {
        const char* status;
        std::vector<int64_t> rows;
    } statuses[] = {{"Combined", {1}}, {"Transcoded", {1}}, {"Combining", {2}}, {"Error", {3}}, {"None", {4, 2, 1, 3}}};
    for (const auto& s : statuses)
    {
        Combo("cbStatus")->setCurrentText(s.status);
        EXPECT_EQ(Rows(), s.rows) << s.status;
    }

    Find<QCheckBox>("chkFrom")->click();
    Find<QCheckBox>("chkTo")->click();
    Find<QDateEdit>("calFrom")->setDate(QDate(2024, 1, 5));
    Find<QDateEdit>("calTo")->setDate(QDate(2024, 1, 5));
    // btUpdate applies the choices and asks the controller for a list. The table follows when
    // UpdateShotList is called; null means that the held shots are filtered again.
    Find<QPushButton>("btUpdate")->click();
    EXPECT_EQ(Controller().m_downloadShotListRequests.back().StartDate.day, 5);
    Panel().UpdateShotList(nullptr);
    EXPECT_EQ(Rows(), std::vector<int64_t>{1});

    Find<QDateEdit>("calFrom")->setDate(QDate(2024, 1, 1));
    Find<QCheckBox>("chkTo")->click();
    Combo("cbUsr")->setCurrentText("alice");
    Find<QPushButton>("btUpdate")->click();
    Panel().UpdateShotList(nullptr);
    EXPECT_EQ(Rows(), std::vector<int64_t>{1}); // shot 3 has no upload date
    EXPECT_EQ(Controller().m_downloadShotListRequests.back().User, "alice");
    EXPECT_TRUE(m_boxes.m_boxes.empty());
}

TEST_F(DownloadMonitorPanelTest, StartAfterEndIsRefused)
{
    Panel();
    Find<QCheckBox>("chkFrom")->click();
    Find<QCheckBox>("chkTo")->click();
    Find<QDateEdit>("calFrom")->setDate(QDate(2024, 2, 2));
    Find<QDateEdit>("calTo")->setDate(QDate(2024, 2, 1));
    Find<QPushButton>("btUpdate")->click();
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "The start date is set later than the end date.");
    EXPECT_EQ(m_boxes.m_boxes[0].title, "Error");
    EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::Critical);
    // The one request is from building the panel; the refused range sent none.
    EXPECT_EQ(Controller().m_downloadShotListRequests.size(), 1u);
}

// Header clicks sort the shown rows by the column's key; the applied order comes back with the next rebuild.
TEST_F(DownloadMonitorPanelTest, HeaderClicksSortTheShownRows)
{
    // Fields left unset matter as much as the set ones: they give empty keys, which sort first in
    // ascending order. Shot 4 gets none of them.
    std::vector<ShotInfo> shots{Shot(1, ShotStatus::Downloaded, "2024-01-01"), Shot(2, ShotStatus::Transcoding, "2024-01-02"),
                                Shot(3, ShotStatus::Combining, "2024-01-03"), Shot(4, ShotStatus::Error, "2024-01-04")};
    shots[0].Metadata.Media = "B";
    shots[1].Metadata.Media = "A";
    shots[2].Metadata.Media = "C";
    shots[0].Metadata.SceneNum = 3;
    shots[2].Metadata.SceneNum = 1;
    shots[0].Metadata.FrameRateVal = 30000;
    shots[0].Metadata.FrameRateScale = 1001;
    shots[1].Metadata.FrameRateVal = 120;
    shots[1].Metadata.FrameRateScale = 1;
    Deliver(shots);
    EXPECT_EQ(Rows(), (std::vector<int64_t>{4, 3, 2, 1}));

    // By media the order is empty (4), A (2), B (1), C (3); the second click reverses it.
    ClickHeader(DownloadShotListModel::Media);
    EXPECT_EQ(Rows(), (std::vector<int64_t>{4, 2, 1, 3}));
    EXPECT_EQ(Header(5), QString::fromUtf8("Media ▲"));
    ClickHeader(DownloadShotListModel::Media);
    EXPECT_EQ(Rows(), (std::vector<int64_t>{3, 1, 2, 4}));
    EXPECT_EQ(Header(5), QString::fromUtf8("Media ▼"));
    ClickHeader(DownloadShotListModel::Author);
    EXPECT_EQ(Header(6), QString::fromUtf8("Author ▲"));
    EXPECT_EQ(Header(5), "Media");

    ClickHeader(DownloadShotListModel::Combine); // transcoding counts as downloaded, before combining
    // Shots 1 and 2 have equal keys, so their order is left open: the sum of 3 fits no other pair
    // of these IDs.
    EXPECT_EQ(Rows()[0] + Rows()[1], 1 + 2);
    EXPECT_EQ(Rows()[2], 3);
    EXPECT_EQ(Rows()[3], 4);
    ClickHeader(DownloadShotListModel::SceneNum); // scene 0 shows empty and comes first
    EXPECT_EQ(Rows()[0] + Rows()[1], 2 + 4);
    EXPECT_EQ(Rows()[2], 3);
    EXPECT_EQ(Rows()[3], 1);
    ClickHeader(DownloadShotListModel::FrameRate);
    // Shots 3 and 4 have no frame rate and fill the first two rows. By number 29.97 (30000 / 1001)
    // would come before 120, and shot 1 would stand here.
    EXPECT_EQ(Rows()[2], 2) << "\"120\" sorts before \"29.97p\" as text";
    // The thumbnail column does not sort, so the arrow stays where it was.
    ClickHeader(DownloadShotListModel::Thumbnail);
    EXPECT_EQ(Header(11), QString::fromUtf8("FrameRate ▲"));

    // A status change rebuilds by the applied order and clears the arrow.
    Combo("cbStatus")->setCurrentIndex(4);
    // The index has to leave 0 and return, since a combo box does not signal a change to the index
    // it already has.
    Combo("cbStatus")->setCurrentIndex(0);
    EXPECT_EQ(Rows(), (std::vector<int64_t>{4, 3, 2, 1}));
    EXPECT_EQ(Header(11), "FrameRate");
    EXPECT_EQ(Panel().GetShotList().front().ShotID, 4);
}

TEST_F(DownloadMonitorPanelTest, HeaderClickWhileTheFilterHidesEveryShot)
{
    Deliver({Shot(1), Shot(2)});
    Combo("cbStatus")->setCurrentText("Error");
    ClickHeader(DownloadShotListModel::Media);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Header(5), "Media");
    ClickHeader(DownloadShotListModel::Media); // toggles the remembered order
    Combo("cbStatus")->setCurrentText("None");
    // Counting the two clicks on the empty table, this is ascending, descending, ascending.
    ClickHeader(DownloadShotListModel::Media);
    EXPECT_EQ(Header(5), QString::fromUtf8("Media ▲"));
}

// The status of a shot reaches its row through the full 64-bit shot ID.
TEST_F(DownloadMonitorPanelTest, SetShotStatusFindsTheRightRow)
{
    // The lower 32 bits of this ID are 5 (4294967301 - 4294967296), so cutting it to 32 bits would
    // confuse it with shot 5.
    const int64_t high = (int64_t{1} << 32) + 5;
    Deliver({Shot(5, ShotStatus::Downloaded, "2024-01-01"), Shot(high, ShotStatus::Downloaded, "2024-01-02"),
             Shot(9, ShotStatus::Error, "2024-01-03")});
    Combo("cbStatus")->setCurrentText("None");
    ASSERT_EQ(Rows(), (std::vector<int64_t>{9, high, 5}));

    // The result tells whether a shown row was updated. Shot 5 is in row 2 and the large ID in row
    // 1.
    EXPECT_TRUE(Panel().SetShotStatus(5, ShotStatus::Combined, true, false));
    EXPECT_EQ(Model()->GetShot(2).Status, ShotStatus::Combined);
    EXPECT_TRUE(Model()->GetShot(2).IsCombined);
    EXPECT_EQ(Model()->GetShot(1).Status, ShotStatus::Downloaded);
    EXPECT_FALSE(Model()->GetShot(1).IsCombined);

    EXPECT_TRUE(Panel().SetShotStatus(high, ShotStatus::Transcoded, false, true));
    EXPECT_TRUE(Model()->GetShot(1).IsTranscoded);
    EXPECT_FALSE(Model()->GetShot(2).IsTranscoded);
    EXPECT_FALSE(Panel().SetShotStatus(77, ShotStatus::Error, false, false));

    Combo("cbStatus")->setCurrentText("Error");
    EXPECT_FALSE(Panel().SetShotStatus(5, ShotStatus::Error, false, false)); // held, not shown
    // The held list is in the applied order 9, high, 5, so index 2 is shot 5. It takes the new
    // status although the call returned false.
    EXPECT_EQ(Panel().GetShotList()[2].Status, ShotStatus::Error);
    EXPECT_EQ(Rows(), std::vector<int64_t>{9}) << "the filter is not applied again";
}

TEST_F(DownloadMonitorPanelTest, AddShotKeepsTheOrderAndTheChoices)
{
    Deliver({Shot(1, ShotStatus::Downloaded, "2024-01-01"), Shot(3, ShotStatus::Downloaded, "2024-01-03")});
    Panel().AddShot(Shot(2, ShotStatus::Downloaded, "2024-01-02", "carol"));
    EXPECT_EQ(Rows(), (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(Find<QLabel>("lblShotCount")->text(), "3");
    EXPECT_EQ(Items("cbUsr"), (QStringList{"All", "carol"}));
    // Adding shot 2 moved shot 1 from row 1 to row 2; the lookup by ID has to follow that.
    EXPECT_TRUE(Panel().SetShotStatus(1, ShotStatus::Error, false, false));
    EXPECT_EQ(Model()->GetShot(2).Status, ShotStatus::Error);

    Combo("cbStatus")->setCurrentText("Error");
    // The Error filter keeps this shot out of the rows, yet its author and media become choices,
    // as these come from the held list.
    Panel().AddShot(Shot(4, ShotStatus::Downloaded, "2024-01-04", "dave", "M9"));
    EXPECT_EQ(Rows(), std::vector<int64_t>{1});
    EXPECT_EQ(Items("cbUsr"), (QStringList{"All", "carol", "dave"}));
    EXPECT_EQ(Items("cbMedia"), (QStringList{"All", "M9"}));

    // Known again: the texts are refreshed, the status and flags stay.
    Combo("cbStatus")->setCurrentText("None");
    ASSERT_EQ(Rows(), (std::vector<int64_t>{4, 3, 2, 1}));
    // Shot 1 comes in as Downloaded while the held one is in Error. The entry is refreshed in
    // place, so the size stays 4.
    ShotInfo again = Shot(1, ShotStatus::Downloaded, "2024-01-01", "erin");
    again.ThumbnailPath = "/thumbs/1.jpg";
    Panel().AddShot(again);
    EXPECT_EQ(Panel().GetShotList().size(), 4u);
    EXPECT_EQ(Model()->GetShot(3).Metadata.Author, "erin");
    EXPECT_EQ(Model()->GetShot(3).ThumbnailPath, "/thumbs/1.jpg");
    EXPECT_EQ(Model()->GetShot(3).Status, ShotStatus::Error);

    Panel().ClearShotList();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Panel().GetShotList().empty());
    EXPECT_EQ(Find<QLabel>("lblShotCount")->text(), "0");
    EXPECT_EQ(Items("cbUsr"), QStringList{"All"});
    EXPECT_FALSE(Panel().SetShotStatus(1, ShotStatus::Error, false, false));
}

// After a clearing the next list selects the applied author again.
TEST_F(DownloadMonitorPanelTest, RefreshKeepsTheAppliedChoice)
{
    Deliver({Shot(1, ShotStatus::Downloaded, "", "alice"), Shot(2, ShotStatus::Downloaded, "", "bob")});
    Combo("cbUsr")->setCurrentText("bob");
    Find<QPushButton>("btUpdate")->click();
    Panel().SetUpdateEnable(false);
    EXPECT_FALSE(Find<QPushButton>("btUpdate")->isEnabled());
    // Clearing takes "bob" out of the combo box. The applied author is remembered apart from it,
    // so the next list selects bob again and is filtered by him.
    Panel().ClearShotList();
    Deliver({Shot(1, ShotStatus::Downloaded, "", "alice"), Shot(2, ShotStatus::Downloaded, "", "bob")});
    Panel().SetUpdateEnable(true);
    EXPECT_EQ(Combo("cbUsr")->currentText(), "bob");
    EXPECT_EQ(Rows(), std::vector<int64_t>{2});
}

// The large thumbnail is the top selected shot's; whatever leaves no row
// selected (a status filter, a list delivered again after "Delete Error")
// clears it.
TEST_F(DownloadMonitorPanelTest, LargeThumbnailFollowsTheSelection)
{
    // A shot carries just the path of its thumbnail, so the picture has to exist on disk. The
    // directory is removed when this object goes out of scope.
    QTemporaryDir directory;
    const QString image = directory.filePath("thumb.png");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(image));
    std::vector<ShotInfo> shots{Shot(1, ShotStatus::Error, "2024-01-02"), Shot(2, ShotStatus::None, "2024-01-01")};
    for (ShotInfo& shot : shots)
        shot.ThumbnailPath = image.toStdString();
    Deliver(shots);
    auto* pLabel = Find<QLabel>("lblShotThumbnail");
    const auto shown = [pLabel]() { return !pLabel->pixmap(Qt::ReturnByValue).isNull(); };
    const auto filter = [this](ShotStatus status) {
        Combo("cbStatus")->setCurrentIndex(Combo("cbStatus")->findData(static_cast<int>(status)));
    };

    // Shot 1 is in Error, so Combined hides its row and Error keeps it. Even a row that stays
    // visible loses its selection when the rows are rebuilt.
    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a filter that hides the row", [&]() { filter(ShotStatus::Combined); }},
        {"a filter that keeps the row", [&]() { filter(ShotStatus::Error); }},
        {"the list after a deletion", [&]() {
             Panel().ClearShotList();
             Deliver({shots[1]});
         }},
        {"the list again", [&]() { Deliver(shots); }},
    };
    for (const auto& change : changes)
    {
        // Each round starts from a selected row. The third change leaves shot 2 alone in the list,
        // so row 0 still exists for the fourth.
        filter(ShotStatus::None);
        Select({0});
        // Without a picture to begin with, the last check of the round would pass for nothing.
        ASSERT_TRUE(shown()) << change.what;
        change.change();
        EXPECT_TRUE(Table()->selectionModel()->selectedRows().isEmpty()) << change.what;
        EXPECT_FALSE(shown()) << change.what;
    }
    Select({0});
    Table()->clearSelection();
    EXPECT_FALSE(shown());
}

TEST_F(DownloadMonitorPanelTest, StorageGauge)
{
    Panel().SetDriveStoragePath("");
    EXPECT_EQ(Find<QLabel>("lbStorage")->text(), "-- / -- GB");
    Panel().SetDriveStoragePath(QDir::tempPath().toStdString());
    // The figures depend on the machine, so just the unit and the absence of the placeholder are
    // checked.
    EXPECT_TRUE(Find<QLabel>("lbStorage")->text().endsWith(" GB"));
    EXPECT_FALSE(Find<QLabel>("lbStorage")->text().startsWith("--"));
}

// While the scroll bar shows, the list ends in the blank row, which is never counted.
TEST_F(DownloadMonitorPanelTest, BlankRowWhileScrolling)
{
    std::vector<ShotInfo> shots;
    for (int id = 1; id <= 30; ++id)
        shots.push_back(Shot(id, ShotStatus::Downloaded, "2024-01-01"));
    // Thirty rows do not fit into this height, which brings up the scroll bar. Its state settles
    // through events, so the test waits for the flag and then for the row: 30 shots and the blank
    // one make 31.
    Panel().resize(1000, 600);
    Panel().show();
    Deliver(shots);
    ASSERT_TRUE(ProcessEventsUntil([this] { return Table()->m_isVerticalScrollBarShown; }));
    ASSERT_TRUE(ProcessEventsUntil([this] { return Model()->rowCount() == 31; }));
    EXPECT_TRUE(DownloadShotListModel::IsDummy(Model()->GetShot(30)));
    // Delivering again while the bar is shown must neither double the blank row nor lose it.
    Deliver(shots);
    EXPECT_EQ(Model()->rowCount(), 31);
    EXPECT_EQ(Find<QLabel>("lblShotCount")->text(), "30");
    ClickHeader(DownloadShotListModel::Updated);
    // Sorting leaves the blank row at the end, index 30, and a shot before it can still be found
    // by ID.
    EXPECT_TRUE(DownloadShotListModel::IsDummy(Model()->GetShot(30)));
    EXPECT_TRUE(Panel().SetShotStatus(30, ShotStatus::Error, false, false));
}

} // namespace

namespace {

// QGenericArgument keeps the address of the value and copies nothing, so the value must live until
// the call returns. For a pointer parameter this is the address of the pointer variable, hence
// pShots and pTaken.
template <class T>
QGenericArgument Arg(const char* typeName, const T& value)
{
    return QGenericArgument(typeName, &value);
}

// The view controller finds the operations by name and the type names it passes.
TEST_F(DownloadMonitorPanelTest, OperationsAnswerTheViewControllersNames)
{
    const std::vector<ShotInfo> shots{Shot(1, ShotStatus::Downloaded, "2024-01-01"), Shot(2)};
    const std::vector<ShotInfo>* pShots = &shots;
    const ShotInfo added = Shot(3, ShotStatus::Downloaded, "2024-01-03");
    const int64_t shotId = 1;
    const ShotStatus status = ShotStatus::Combining;
    const bool no = false;
    const std::string path;
    bool shown = false;
    Panel();
    // invokeMethod returns false when no method has this name and these parameter types. The
    // compiler does not check the strings, so a renamed operation shows up here and not in the
    // build.
    EXPECT_TRUE(QMetaObject::invokeMethod(&Panel(), "SetUpdateEnable", Qt::DirectConnection, Arg("bool", no)));
    EXPECT_TRUE(QMetaObject::invokeMethod(&Panel(), "ClearShotList", Qt::DirectConnection));
    EXPECT_TRUE(QMetaObject::invokeMethod(&Panel(), "UpdateShotList", Qt::DirectConnection,
                                          Arg("const std::vector<ShotInfo>*", pShots)));
    // TakeShotList gets a pointer it may write through, so it is given a copy.
    std::vector<ShotInfo> taken = shots;
    std::vector<ShotInfo>* pTaken = &taken;
    EXPECT_TRUE(QMetaObject::invokeMethod(&Panel(), "TakeShotList", Qt::DirectConnection,
                                          Arg("std::vector<ShotInfo>*", pTaken)));
    EXPECT_TRUE(QMetaObject::invokeMethod(&Panel(), "AddShot", Qt::DirectConnection, Arg("const ShotInfo&", added)));
    // shown starts as false, so true must come from the call. Type names are matched as text and
    // have to follow the spelling of the declaration, here with the namespace and above without
    // it.
    EXPECT_TRUE(QMetaObject::invokeMethod(&Panel(), "SetShotStatus", Qt::DirectConnection, Q_RETURN_ARG(bool, shown),
                                          Arg("int64_t", shotId), Arg("Trellick::ShotStatus", status),
                                          Arg("bool", no), Arg("bool", no)));
    EXPECT_TRUE(QMetaObject::invokeMethod(&Panel(), "SetDriveStoragePath", Qt::DirectConnection,
                                          Arg("std::string", path)));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Rows(), (std::vector<int64_t>{3, 1, 2}));
    EXPECT_EQ(Model()->GetShot(1).Status, ShotStatus::Combining);
    EXPECT_FALSE(Find<QPushButton>("btUpdate")->isEnabled());
}

} // namespace
