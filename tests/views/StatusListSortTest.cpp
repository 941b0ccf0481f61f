/*
 * Tests the sorting of the shot list at two levels. The first tests hand rows straight to
 * StatusListSorter and compare the resulting shot numbers, which serve as the identity of a row.
 * The later ones send header clicks to a whole status panel and follow the effect to the row
 * order, the header arrow and the lookup of rows by shot number. The panel remembers the last
 * clicked column and its direction, so the order of clicks within a test matters.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <QHeaderView>

#include "EventLoop.h"
#include "StatusPanelFixture.h"
#include "View/StatusList/StatusListSorter.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotSortOrder;
using Trellick::ShotStatus;
using Column = ShotListModel::ColumnType;
using Row = ShotListModel::Row;

std::vector<int> Numbers(const std::vector<Row>& shots)
{
    std::vector<int> numbers;
    for (const Row& shot : shots)
        numbers.push_back(shot->ShotNumber);
    return numbers;
}

// Rows are shared pointers, so a sort moves pointers and not whole shots.
Row Numbered(int number)
{
    Row shot = std::make_shared<ShotInfo>();
    shot->ShotNumber = number;
    return shot;
}

// Rows numbered 1..n, each set up by one function; the case's expected order is
// the ascending one (descending is its reverse), all keys distinct.
struct SortCase
{
    const char* name;
    Column column;
    std::vector<std::function<void(ShotInfo&)>> rows;
    std::vector<int> ascending;
};

TEST(StatusListSortTest, KeysOfTheColumns)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // This helper and those below return a function that sets up one row, so a case can list its
    // rows briefly.
    const auto status = [](ShotStatus s) { return [s](ShotInfo& shot) { shot.Status = s; }; };
    const auto progress = [](ShotStatus s, float p) {
        return [s, p](ShotInfo& shot) {
            shot.Status = s;
            shot.Progress = p;
        };
    };
    const auto author = [](const char* text) { return [text](ShotInfo& shot) { shot.Metadata.Author = text; }; };
    const auto device = [](const char* a, const char* b, const char* c) {
        // Copies the pointers, not the texts; that suffices because the arguments are string
        // literals.
        return [=](ShotInfo& shot) {
            shot.Metadata.DeviceManufacturer = a;
            shot.Metadata.DeviceModelName = b;
            shot.Metadata.DeviceSerialNumber = c;
        };
    };
    const auto rate = [](int value, int scale, int scanning) {
        return [=](ShotInfo& shot) {
            shot.Metadata.FrameRateVal = value;
            shot.Metadata.FrameRateScale = scale;
            shot.Metadata.ScanningMethod = scanning;
        };
    };
    const auto speed = [](ShotStatus s, int bytes) {
        return [=](ShotInfo& shot) {
            shot.Status = s;
            shot.DownloadSpeed = bytes;
        };
    };
    // Some keys differ from the raw field. Unknown progress ranks below 0, so NaN, Downloaded as
    // 0, 0.25 and 0.5 give 3, 2, 4, 1. Authors go by byte value: B is 0x42, a is 0x61, and the
    // accented letter starts with 0xC3 and comes last. Devices compare as A_B_, A_B_C, A__C, since
    // B sorts before the underscore; compared part by part, row 2 would come first. Scene number
    // 4000000000 exceeds a signed 32-bit int, so it has to be compared unsigned.
    const std::vector<SortCase> cases = {
        {"status", Column::Status,
         {status(ShotStatus::Error), status(ShotStatus::None), status(ShotStatus::Downloading)}, {2, 3, 1}},
        {"progress, downloaded as 0, NaN as unknown", Column::Progress,
         {progress(ShotStatus::Downloading, 0.5f), progress(ShotStatus::Downloaded, 1.0f),
          progress(ShotStatus::Downloading, nan), progress(ShotStatus::Downloading, 0.25f)},
         {3, 2, 4, 1}},
        {"speed, downloaded as 0", Column::DownloadSpeed,
         {speed(ShotStatus::Downloading, 500), speed(ShotStatus::Downloaded, 900), speed(ShotStatus::Downloading, -1)},
         {3, 2, 1}},
        {"texts bytewise", Column::Author,
         {author("abc"), author("a"), author("B"), author("\xc3\x89mile"), author("ab")}, {3, 2, 5, 1, 4}},
        {"device parts joined", Column::Device,
         {device("A", "B", "C"), device("A", "", "C"), device("A", "B", "")}, {3, 1, 2}},
        {"frame rate texts", Column::FrameRate,
         {rate(60000, 1001, 1), rate(25, 1, 0), rate(0, 0, 0), rate(30000, 1001, 1)}, {3, 2, 4, 1}},
        {"shot mark", Column::ShotMark,
         {[](ShotInfo& s) { s.Metadata.ShotMark = true; }, [](ShotInfo&) {}}, {2, 1}},
        {"scene numbers", Column::SceneNum,
         {[](ShotInfo& s) { s.Metadata.SceneNum = 4000000000u; }, [](ShotInfo& s) { s.Metadata.SceneNum = 7; }},
         {2, 1}},
        {"global clip id", Column::GlobalClipID,
         {[](ShotInfo& s) { s.GlobalClipID = "F0"; }, [](ShotInfo& s) { s.GlobalClipID = "0F"; }}, {2, 1}},
        {"memo", Column::Memo,
         {[](ShotInfo& s) { s.Metadata.Memo = "z"; }, [](ShotInfo& s) { s.Metadata.Memo = ""; }}, {2, 1}},
    };
    for (const SortCase& c : cases)
    {
        std::vector<Row> shots;
        for (size_t i = 0; i < c.rows.size(); ++i)
        {
            shots.push_back(Numbered(static_cast<int>(i) + 1));
            c.rows[i](*shots.back());
        }
        StatusListSorter::Sort(shots, c.column, ShotSortOrder::Ascending);
        EXPECT_EQ(Numbers(shots), c.ascending) << c.name;
        // Starts from the list already sorted upwards; an exact reversal can be expected because
        // no two keys are equal.
        StatusListSorter::Sort(shots, c.column, ShotSortOrder::Descending);
        EXPECT_EQ(Numbers(shots), std::vector<int>(c.ascending.rbegin(), c.ascending.rend())) << c.name;
    }
}

// Many not-a-number progresses among numbers still give an ordered list.
TEST(StatusListSortTest, NotANumberProgressKeepsTheOrderStrict)
{
    std::vector<Row> shots;
    for (int i = 0; i < 500; ++i)
    {
        Row shot = Numbered(i);
        shot->Status = ShotStatus::Downloading;
        // Each third row gets NaN, 167 of the 500. The multiplication scatters the others, for
        // example 0.919 for 1 and 0.838 for 2, and its largest product, 499 * 7919, fits an int.
        shot->Progress = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>((i * 7919) % 1000) / 1000.0f;
        shots.push_back(shot);
    }
    // NaN compares false with everything, so a plain less-than would not be a strict weak
    // ordering, and a standard sort has undefined behaviour with such a comparison.
    StatusListSorter::Sort(shots, Column::Progress, ShotSortOrder::Descending);
    ASSERT_EQ(shots.size(), 500u);
    for (size_t i = 1; i < shots.size(); ++i)
    {
        // Mirrors the order expected of the sorter: NaN counts as -1, below the real progress
        // values, so those rows end up last when descending.
        const auto key = [](const Row& shot) { return std::isnan(shot->Progress) ? -1.0f : shot->Progress; };
        EXPECT_GE(key(shots[i - 1]), key(shots[i])) << i;
    }
    // For the thumbnail column just the number of rows is checked, not their order.
    StatusListSorter::Sort(shots, Column::Thumbnail, ShotSortOrder::Ascending);
    EXPECT_EQ(shots.size(), 500u);
}

using StatusListHeaderTest = StatusPanelFixture;

// The first click on a column sorts it descending, the next one ascending; the
// thumbnail and marker columns and clicks during a refresh do nothing.
TEST_F(StatusListHeaderTest, HeaderClicksSortTheLoadedPage)
{
    m_panel.AddShot(std::vector<ShotInfo>{Shot(1, ShotStatus::None, "b"), Shot(2, ShotStatus::Error, "c"),
                                          Shot(3, ShotStatus::Downloaded, "a")});
    QHeaderView* pHeader = Table()->horizontalHeader();
    // Emits the header's signal directly, so no mouse events or visible table are needed.
    const auto click = [pHeader](int section) { emit pHeader->sectionClicked(section); };
    const auto headerText = [this](int section) { return Model()->headerData(section, Qt::Horizontal).toString(); };

    click(ShotListModel::Status);
    // Descending by status means Error, then Downloaded, then None.
    EXPECT_EQ(Rows(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(headerText(ShotListModel::Status), QString::fromUtf8("Status ▼"));
    click(ShotListModel::Status);
    EXPECT_EQ(Rows(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(headerText(ShotListModel::Status), QString::fromUtf8("Status ▲"));
    // A new column starts descending again, whatever the last direction was, and takes the arrow
    // away from Status.
    click(ShotListModel::Author);
    EXPECT_EQ(Rows(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(headerText(ShotListModel::Status), "Status");

    click(ShotListModel::Thumbnail);
    click(ShotListModel::Publish);
    EXPECT_EQ(Rows(), (std::vector<int>{2, 1, 3}));
    // Switching updates off removes the arrow but leaves the rows in their sorted order.
    m_panel.SetUpdateEnable(false);
    EXPECT_EQ(headerText(ShotListModel::Author), "Author");
    click(ShotListModel::Author);
    EXPECT_EQ(Rows(), (std::vector<int>{2, 1, 3}));
    m_panel.SetUpdateEnable(true);

    // Live updates find their rows again after a sort.
    EXPECT_TRUE(m_panel.SetShotStatus(3, ShotStatus::Requested));
    // Shot 3 stands last after the Author sort, so its update has to arrive in row 2.
    EXPECT_EQ(Model()->GetShot(2).Status, ShotStatus::Requested);
}

// With nothing to sort the arrow stays, but the click still counts for the next one.
TEST_F(StatusListHeaderTest, EmptyFilteredPageChangesNothing)
{
    m_panel.AddShot(std::vector<ShotInfo>{Shot(1, ShotStatus::None, "b"), Shot(2, ShotStatus::None, "a")});
    // Neither shot passes this filter choice, so the next click finds an empty page.
    Combo("cbStatus")->setCurrentIndex(2);
    QHeaderView* pHeader = Table()->horizontalHeader();
    emit pHeader->sectionClicked(ShotListModel::Author);
    EXPECT_EQ(Model()->headerData(ShotListModel::Author, Qt::Horizontal).toString(), "Author");
    Combo("cbStatus")->setCurrentIndex(0);
    // As the second click on Author this sorts ascending, a before b, which gives 2, 1. Had the
    // first click not counted, this one would sort descending and give 1, 2.
    emit pHeader->sectionClicked(ShotListModel::Author);
    EXPECT_EQ(Rows(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Model()->headerData(ShotListModel::Author, Qt::Horizontal).toString(), QString::fromUtf8("Author ▲"));
}

// A shot number listed twice: updates go to the first of its rows.
TEST_F(StatusListHeaderTest, DuplicateShotNumbersMapToTheFirstRow)
{
    m_panel.AddShot(std::vector<ShotInfo>{Shot(7, ShotStatus::None, "b"), Shot(7, ShotStatus::None, "a")});
    // Descending by author puts b in row 0 and a in row 1, which tells the two rows with number 7
    // apart.
    emit Table()->horizontalHeader()->sectionClicked(ShotListModel::Author);
    ASSERT_EQ(Model()->GetShot(0).Metadata.Author, "b");
    // The 1 is the downloaded count checked below; it must reach row 0 and leave row 1 at 0.
    m_panel.SetShotDownloadProgress(7, 2, 1, 0.5f, 100, 10);
    EXPECT_EQ(Model()->GetShot(0).DownloadedClips, 1);
    EXPECT_EQ(Model()->GetShot(1).DownloadedClips, 0);
}

// The blank row never takes part and is last again after the sort.
TEST_F(StatusListHeaderTest, BlankRowStaysLast)
{
    m_panel.resize(1081, 600);
    m_panel.show();
    std::vector<ShotInfo> page;
    for (int i = 0; i < 60; ++i)
        page.push_back(Shot(100 + i, static_cast<ShotStatus>(i % 4)));
    m_panel.SetTotalShotCount(60);
    m_panel.AddShot(page);
    // The blank row arrives through the event loop, so the click has to wait until row 60 holds
    // it, behind the 60 shots in rows 0 to 59.
    ASSERT_TRUE(ProcessEventsUntil([this]() {
        return Model()->rowCount() == 61 && Model()->GetShot(60).ShotID == ShotListModel::kDummyShotID;
    }));
    emit Table()->horizontalHeader()->sectionClicked(ShotListModel::Status);
    ASSERT_EQ(Model()->rowCount(), 61);
    EXPECT_EQ(Model()->GetShot(60).ShotID, ShotListModel::kDummyShotID);
    // Of the four statuses in the page, Downloaded comes first in descending order.
    EXPECT_EQ(Model()->GetShot(0).Status, ShotStatus::Downloaded);
}

} // namespace
