/*
 * Checks ShotListModel, the table model of the shot list, by filling it with ShotInfo records and
 * reading back what a view would read: texts, icons, flags, headers and signals. A shot added
 * alone, or a cell changed in place, waits in the model until Announce or the event loop passes it
 * on, while a list is inserted at once. The tests choose their way of adding accordingly, and run
 * the event loop where a delayed signal is due. Signal spies are attached before the change they
 * are to see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "EventLoop.h"
#include "View/StatusList/ShotListModel.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

// An invalid QVariant also turns into an empty string here, so an expected "" means no text, not
// that the model returned a valid empty one.
QString Cell(const ShotListModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

ShotInfo Downloading(float progress, int downloaded, int total, int speed, int remaining)
{
    ShotInfo shot{};
    shot.Status = ShotStatus::Downloading;
    shot.Progress = progress;
    shot.DownloadedClips = downloaded;
    shot.TotalClips = total;
    shot.DownloadSpeed = speed;
    shot.RemainingTime = remaining;
    return shot;
}

// One shot and the texts its three live cells must show. The expected texts are bare pointers, so
// a string they point into has to outlive the case.
struct DownloadCase
{
    const char* name;
    ShotInfo shot;
    const char* progress;
    const char* speed;
    const char* remaining;
};

// The live download cells: shown only while downloading with a known
// progress. Why nothing comes stands in place of the progress figures.
TEST(ShotListModelTest, DownloadCellTexts)
{
    // This shot keeps its live figures, so it is the Downloaded status that has to blank the
    // cells.
    ShotInfo downloaded = Downloading(0.5f, 3, 6, 1048576, 60);
    downloaded.Status = ShotStatus::Downloaded;
    const std::string page = "The server sends a web page in place of the video";
    ShotInfo refused = Downloading(0.0f, 0, 2, 0, -1);
    refused.DownloadReason = page;
    ShotInfo requested = refused;
    requested.Status = ShotStatus::Requested;
    ShotInfo done = downloaded;
    done.DownloadReason = page;
    // Speed is divided by 1048576 and shown with one decimal: 1572864 gives 1.5, where a divisor
    // of 1000000 would give 1.6. So 1000000 shows as 1.0, rounded up from 0.95. Time splits into
    // hours, minutes and seconds, 3661 being 01:01:01. 400000 seconds are 111 hours, 6 minutes and
    // 40 seconds; the hours stop at 99 while the rest is kept. A speed or time of -1 shows dashes,
    // but a progress of -1 or NaN blanks all three cells.
    const DownloadCase cases[] = {
        {"unknown progress", Downloading(-1.0f, 0, 6, 1048576, 60), "", "", ""},
        {"not a number", Downloading(std::numeric_limits<float>::quiet_NaN(), 0, 6, 1048576, 60), "", "", ""},
        {"half way", Downloading(0.5f, 3, 6, 1048576, 3661), "3/6 : 50.00%", "1.0 Mbps", "01:01:01"},
        {"unknown speed and time", Downloading(0.25f, 1, 4, -1, -1), "1/4 : 25.00%", "--- Mbps", "--:--:--"},
        {"decimal megabyte", Downloading(0.0f, 0, 1, 1000000, 0), "0/1 : 0.00%", "1.0 Mbps", "00:00:00"},
        {"one and a half", Downloading(1.0f, 1, 1, 1572864, 59), "1/1 : 100.00%", "1.5 Mbps", "00:00:59"},
        {"hours capped", Downloading(0.1f, 0, 2, 0, 400000), "0/2 : 10.00%", "0.0 Mbps", "99:06:40"},
        {"downloaded", downloaded, "", "", ""},
        {"refused, downloading", refused, page.c_str(), "0.0 Mbps", "--:--:--"},
        {"refused, waiting", requested, page.c_str(), "", ""},
        {"downloaded after all", done, "", "", ""},
    };
    ShotListModel model;
    for (const DownloadCase& c : cases)
        model.AddData(c.shot);
    // Shots added one by one are not rows yet; without this call the row count below would not
    // match.
    model.Announce();
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < model.rowCount(); ++row)
    {
        const DownloadCase& c = cases[row];
        EXPECT_EQ(Cell(model, row, ShotListModel::Progress), c.progress) << c.name;
        EXPECT_EQ(Cell(model, row, ShotListModel::DownloadSpeed), c.speed) << c.name;
        EXPECT_EQ(Cell(model, row, ShotListModel::LeftTime), c.remaining) << c.name;
        EXPECT_EQ(Cell(model, row, ShotListModel::LeftTime, Qt::ToolTipRole), c.remaining) << c.name;
    }
}

TEST(ShotListModelTest, FrameRateSceneAndFlagTexts)
{
    // 30000 / 1001 gives 29.97 and 24000 / 1001 is 23.976, shown as 23.98; whole rates drop the
    // decimals. A scanning value of 1 adds the p, 0 adds nothing. A scale of 0 or -1 gives an
    // empty text instead of a division.
    struct
    {
        int rate, scale, scanning;
        const char* text;
    } const rates[] = {{30000, 1001, 1, "29.97p"}, {25, 1, 0, "25"}, {60, 0, 1, ""}, {50, 1, 1, "50p"},
                       {24000, 1001, 0, "23.98"}, {60, -1, 0, ""}};
    for (const auto& r : rates)
        EXPECT_EQ(ShotListModel::MakeFrameRateString(r.rate, r.scale, r.scanning), r.text) << r.rate << "/" << r.scale;

    ShotInfo shot{};
    shot.Metadata.FrameRateVal = 30000;
    shot.Metadata.FrameRateScale = 1001;
    shot.Metadata.ScanningMethod = 1;
    shot.Metadata.SceneNum = 12;
    // A take number of 0 leaves its cell empty.
    shot.Metadata.TakeNum = 0;
    shot.Metadata.ShotMark = true;
    shot.Metadata.DeviceManufacturer = "Tessmark";
    // The empty model name still keeps the separators on both sides, hence Tessmark__0042.
    shot.Metadata.DeviceModelName = "";
    shot.Metadata.DeviceSerialNumber = "0042";
    shot.Metadata.Author = "Marina Petrova";
    shot.Updated = "2024-03-01T08:41:25+09:00";
    ShotListModel model;
    model.AddData(std::vector<ShotInfo>{shot});
    EXPECT_EQ(Cell(model, 0, ShotListModel::FrameRate), "29.97p");
    EXPECT_EQ(Cell(model, 0, ShotListModel::SceneNum), "12");
    EXPECT_EQ(Cell(model, 0, ShotListModel::TakeNum), "");
    EXPECT_EQ(Cell(model, 0, ShotListModel::ShotMark), "true");
    EXPECT_EQ(Cell(model, 0, ShotListModel::DropFrame), "false");
    EXPECT_EQ(Cell(model, 0, ShotListModel::Device), "Tessmark__0042");
    EXPECT_EQ(Cell(model, 0, ShotListModel::Author), "Marina Petrova");
    EXPECT_EQ(Cell(model, 0, ShotListModel::Updated), "2024-03-01T08:41:25+09:00");
    // These columns return no display value at all; isValid tells that apart from an empty string,
    // which Cell cannot.
    for (int column : {ShotListModel::Thumbnail, ShotListModel::Publish, ShotListModel::Status})
        EXPECT_FALSE(model.data(model.index(0, column)).isValid()) << column;
    EXPECT_EQ(model.data(model.index(0, ShotListModel::Progress), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignCenter));
    EXPECT_EQ(model.data(model.index(0, ShotListModel::Publish), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
}

TEST(ShotListModelTest, IconsAndThumbnail)
{
    QTemporaryDir folder;
    const QString imagePath = folder.filePath("thumb.png");
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(imagePath));

    ShotListModel model;
    ShotInfo shot{};
    shot.ThumbnailPath = imagePath.toStdString();
    shot.IsPublished = false;
    model.AddData(std::vector<ShotInfo>{shot});
    const auto thumbnail = [&model]() {
        return model.data(model.index(0, ShotListModel::Thumbnail), Qt::DecorationRole).value<QPixmap>();
    };
    // Scaled to a width of 50 with the proportions kept: 1080 * 50 / 1920 is 28.125, so 28 high.
    EXPECT_EQ(thumbnail().size(), QSize(50, 28));
    // Painting the row again gives the same pixmap; a new file at the path gives the new image.
    EXPECT_EQ(thumbnail().cacheKey(), thumbnail().cacheKey());
    // The path stays and the contents change, so a pixmap kept by path alone would still be 50 by
    // 28 here.
    ASSERT_TRUE(QImage(400, 400, QImage::Format_RGB32).save(imagePath));
    EXPECT_EQ(thumbnail().size(), QSize(50, 50));
    // A missing file gives a null pixmap, and that result must not stick: once the file exists,
    // the same path has to load.
    model.GetShot(0).ThumbnailPath = folder.filePath("later.png").toStdString();
    EXPECT_TRUE(thumbnail().isNull());
    ASSERT_TRUE(image.save(folder.filePath("later.png")));
    EXPECT_EQ(thumbnail().size(), QSize(50, 28));
    const QPixmap marker = model.data(model.index(0, ShotListModel::Publish), Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(marker.size(), QSize(10, 10));
    EXPECT_TRUE(model.GetPublishIcon(true).isNull());

    // Every listed status has its own icon; the others share the normal one.
    const QImage normal = model.GetStatusIcon(ShotStatus::None).toImage();
    ASSERT_FALSE(normal.isNull());
    for (ShotStatus status : {ShotStatus::Requested, ShotStatus::Downloading, ShotStatus::Downloaded,
                              ShotStatus::Suspended, ShotStatus::Error})
    {
        // Compared as images, because QPixmap has no comparison by content.
        const QImage icon = model.GetStatusIcon(status).toImage();
        EXPECT_FALSE(icon.isNull()) << static_cast<int>(status);
        EXPECT_NE(icon, normal) << static_cast<int>(status);
    }
    EXPECT_EQ(model.GetStatusIcon(ShotStatus::Combined).toImage(), normal);
}

TEST(ShotListModelTest, DummyRowIsBlankAndLast)
{
    ShotListModel model;
    ShotInfo shot{};
    shot.ShotNumber = 1001;
    model.AddData(shot);
    // The second call must not add another blank row. The shot added singly just above is a row by
    // now too, without Announce, which makes two.
    model.SetDummyData();
    model.SetDummyData();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.GetShot(1).ShotID, -999);
    // Enabled but not selectable, so selecting the whole table leaves the blank row out.
    EXPECT_EQ(model.flags(model.index(1, 3)), Qt::ItemIsEnabled);
    EXPECT_TRUE(model.flags(model.index(0, 3)).testFlag(Qt::ItemIsSelectable));
    for (int column = 0; column < ShotListModel::ColumnCount; ++column)
    {
        EXPECT_EQ(Cell(model, 1, column), "") << column;
        EXPECT_FALSE(model.data(model.index(1, column), Qt::DecorationRole).isValid()) << column;
    }
    model.ClearDummyData();
    EXPECT_EQ(model.rowCount(), 1);
    // With no blank row left, clearing must not take away the last real one.
    model.ClearDummyData();
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(ShotListModelTest, HeaderArrow)
{
    ShotListModel model;
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), "EndTime");
    EXPECT_FALSE(model.headerData(5, Qt::Vertical).isValid());
    // The arrow goes behind the text of the sorted column and leaves its neighbour 13 alone; a new
    // direction replaces the arrow instead of adding a second.
    model.SetSortStatus(12, Trellick::ShotSortOrder::Ascending);
    EXPECT_EQ(model.headerData(12, Qt::Horizontal).toString(), QString::fromUtf8("Duration ▲"));
    EXPECT_EQ(model.headerData(13, Qt::Horizontal).toString(), "StartTC");
    model.SetSortStatus(12, Trellick::ShotSortOrder::Descending);
    EXPECT_EQ(model.headerData(12, Qt::Horizontal).toString(), QString::fromUtf8("Duration ▼"));
    model.SetSortStatus(1, Trellick::ShotSortOrder::Ascending);
    for (int section = 0; section < ShotListModel::ColumnCount; ++section)
        EXPECT_FALSE(model.headerData(section, Qt::Horizontal).toString().contains(QString::fromUtf8("▲")));
}

// One insertion for a list; an update announces each cell of its row.
TEST(ShotListModelTest, ChangesAreAnnounced)
{
    ShotListModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.AddData(std::vector<ShotInfo>(3));
    // An empty list must not announce an insertion, since there is no row range to name.
    model.AddData(std::vector<ShotInfo>());
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries parent, first and last, so arguments 1 and 2 are the row range.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 2);

    model.UpdateData(1);
    // The rows are 0 to 2, so 3 and -1 name no row and must be ignored.
    model.UpdateData(3);
    model.UpdateData(-1);
    ASSERT_TRUE(ProcessEventsUntil([&changed]() { return changed.count() >= 1; }));
    // The wait ends at the first signal; this further pass would bring out a surplus one.
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(1, ShotListModel::ColumnCount - 1));

    // Row 5 does not exist and the second ClearData finds no rows, so two removals remain: row 0,
    // then the other two together.
    model.RemoveData(5);
    model.RemoveData(0);
    model.ClearData();
    model.ClearData();
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(model.rowCount(), 0);
}


// Rows added one at a time and cells changed in place while the window's
// thread is busy elsewhere reach the views together: one insertion, then one
// change that spans the changed cells, not whole rows; a list added meanwhile
// takes the waiting rows along in its insertion.
TEST(ShotListModelTest, ChangesComingTogetherAreAnnouncedTogether)
{
    ShotListModel model;
    model.AddData(std::vector<ShotInfo>(4));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    for (int i = 0; i < 3; ++i)
        model.AddData(ShotInfo{});
    model.ChangedCells(3, ShotListModel::Status, ShotListModel::LeftTime);
    model.ChangedCells(1, ShotListModel::Progress, ShotListModel::LeftTime);
    // Row 5 is still waiting for its insertion as one of rows 4 to 6, so its change goes out with
    // the new row and does not stretch the range checked below.
    model.ChangedCells(5, ShotListModel::Status, ShotListModel::Status);
    // Views must not see rows before they are announced: rowCount stays at the 4 announced ones
    // while ShotCount includes the 3 waiting.
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.ShotCount(), 7);
    ASSERT_TRUE(ProcessEventsUntil([&]() { return inserted.count() >= 1 && changed.count() >= 1; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 4);
    EXPECT_EQ(inserted[0][2].toInt(), 6);
    ASSERT_EQ(changed.count(), 1);
    // The range is the smallest one around both changes: rows 1 to 3, from Status to LeftTime.
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, ShotListModel::Status));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(3, ShotListModel::LeftTime));

    inserted.clear();
    model.AddData(ShotInfo{});
    model.AddData(std::vector<ShotInfo>(2));
    // No event loop runs in between, so the list inserts at once and takes the single waiting row
    // in front of it: rows 7 to 9.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 7);
    EXPECT_EQ(inserted[0][2].toInt(), 9);
}

} // namespace
