/*
 * Checks the shot table's model on its own, without a view. Each test fills a fresh model with
 * AddData and reads it back through the calls a Qt view would make: data, headerData and flags.
 * Row changes are checked through signal spies, since a view learns of them only by signals.
 * Expected values are tied to column numbers, so a column that is added or moved has to be changed
 * here as well.
 */
#include <gtest/gtest.h>

#include <iterator>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "EventLoop.h"
#include "View/DownloadedList/DownloadShotListModel.h"

namespace {

using Model = DownloadShotListModel;
using Trellick::ShotInfo;
using Trellick::ShotStatus;

ShotInfo Shot(int64_t id, ShotStatus status = ShotStatus::Downloaded, bool combined = false, bool transcoded = false)
{
    ShotInfo shot{};
    shot.ShotID = id;
    shot.Status = status;
    shot.IsCombined = combined;
    shot.IsTranscoded = transcoded;
    return shot;
}

// An invalid variant also turns into an empty string, so a result of "" does not tell an empty
// text from no value. Tests that need the difference call isValid() on the variant.
QString Cell(const Model& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

// Converts to QImage because images can be compared by their pixels. A cell without an icon gives
// a null image.
QImage Icon(const Model& model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DecorationRole).value<QPixmap>().toImage();
}

QImage Resource(const char* name)
{
    const QPixmap pixmap(QString(":/Resource/Image/") + name);
    // Two null images compare equal, so without this check a misspelt resource name could match a
    // cell that has no icon.
    EXPECT_FALSE(pixmap.isNull()) << name;
    return pixmap.toImage();
}

// Every text column shows its field of the record; the numbers and flags as the list writes them.
TEST(DownloadShotListModelTest, ColumnTexts)
{
    ShotInfo shot = Shot(7);
    shot.Updated = "2024-01-05T23:59:00+09:00";
    shot.GlobalClipID = "GCID-1";
    Trellick::ShotMetadata& m = shot.Metadata;
    m.CreateDate = "2024-01-04";
    m.Media = "MEDIA-A";
    m.Author = "alice";
    // The three device fields share one column, joined with underscores: Maker_Cam_0042.
    m.DeviceManufacturer = "Maker";
    m.DeviceModelName = "Cam";
    m.DeviceSerialNumber = "0042";
    m.ShotMark = true;
    m.Duration = "00:00:10:00";
    m.StartTC = "01:00:00:00";
    // 30000 / 1001 is 29.97 after rounding, and scanning method 1 adds the "p", giving "29.97p".
    m.FrameRateVal = 30000;
    m.FrameRateScale = 1001;
    m.ScanningMethod = 1;
    m.AspectRatio = "16:9";
    m.UserClipName = "Interview";
    m.StreamURL = "http://stream";
    m.Video = "H.264";
    m.ClipName = "A001C001";
    m.Creator = "creator";
    m.Shooter = "shooter";
    m.Place = "place";
    m.Latitude = "35.1";
    m.Longitude = "139.2";
    m.Altitude = "12";
    m.ProgramName = "news";
    m.SceneNum = 12;
    // A take number of 0 is shown as an empty cell (column 27), while the scene number 12 before
    // it is shown as "12".
    m.TakeNum = 0;
    m.Reporter = "reporter";
    m.Purpose = "purpose";
    m.Target = "target";
    m.ProxyFormat = "MP4";
    m.ProxyBitRate = "3M";
    m.Memo = "memo";
    Model model;
    model.AddData(std::vector<ShotInfo>{shot});

    // Indexed by column. The first three columns carry pictures, so their texts are empty. A
    // surplus entry would not compile, but a missing one would leave a null pointer at the end.
    const char* const expected[Model::ColumnCount] = {
        "", "", "", "2024-01-05T23:59:00+09:00", "2024-01-04", "MEDIA-A", "alice", "Maker_Cam_0042", "true",
        "00:00:10:00", "01:00:00:00", "29.97p", "false", "16:9", "Interview", "http://stream", "H.264", "A001C001",
        "GCID-1", "creator", "shooter", "place", "35.1", "139.2", "12", "news", "12", "", "reporter", "purpose",
        "target", "MP4", "3M", "memo"};
    ASSERT_EQ(model.columnCount(), 34);
    for (int column = 0; column < Model::ColumnCount; ++column)
    {
        EXPECT_EQ(Cell(model, 0, column), expected[column]) << column;
        EXPECT_EQ(Cell(model, 0, column, Qt::ToolTipRole), expected[column]) << column;
    }
    // The loop above cannot tell an empty text from no value; a picture column must give no value
    // at all.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignCenter));
    EXPECT_EQ(model.data(model.index(0, 5), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 5), Qt::EditRole).isValid());
}

// Whole rates are written without decimals and others with two: 24000 / 1001 = 23.976 becomes
// "23.98". The "p" follows only for scanning method 1. A scale of zero or below gives an empty
// text instead of a division.
TEST(DownloadShotListModelTest, FrameRateTexts)
{
    const struct
    {
        int rate, scale, scanning;
        const char* text;
    } cases[] = {
        {30000, 1001, 1, "29.97p"}, {25, 1, 0, "25"},     {24000, 1001, 1, "23.98p"}, {60000, 1001, 0, "59.94"},
        {120, 1, 1, "120p"},        {30, 0, 1, ""},       {30, -1, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Model::MakeFrameRateString(c.rate, c.scale, c.scanning), c.text) << c.rate << "/" << c.scale;
}

// The combine and transcode icons: the flag first, then the status each column watches.
TEST(DownloadShotListModelTest, StateIcons)
{
    // A set flag hides the status in its own column only: shot 8 is combined, so its Error appears
    // just under Transcode, and shot 9 has both flags and shows no error. Without flags, Suspended
    // appears in both columns. The transcode states reuse the combine images.
    const struct
    {
        ShotInfo shot;
        const char* combine;
        const char* transcode;
    } cases[] = {
        {Shot(1, ShotStatus::Downloaded), "Status_Normal.png", "Status_Normal.png"},
        {Shot(2, ShotStatus::Requested), "Status_Combine_Requested.png", "Status_Normal.png"},
        {Shot(3, ShotStatus::Combining), "Status_Combining.png", "Status_Normal.png"},
        {Shot(4, ShotStatus::TranscodeRequested), "Status_Normal.png", "Status_Combine_Requested.png"},
        {Shot(5, ShotStatus::TranscodeRequested, true), "Status_Downloaded.png", "Status_Combine_Requested.png"},
        {Shot(6, ShotStatus::Transcoding, true), "Status_Downloaded.png", "Status_Combining.png"},
        {Shot(7, ShotStatus::Suspended), "Status_Suspended.png", "Status_Suspended.png"},
        {Shot(8, ShotStatus::Error, true), "Status_Downloaded.png", "Status_Error.png"},
        {Shot(9, ShotStatus::Error, true, true), "Status_Downloaded.png", "Status_Downloaded.png"},
    };
    Model model;
    for (const auto& c : cases)
        model.AddData(c.shot);
    // No event loop runs in this test, so the shots added one by one are announced here before the
    // rows are counted. RowChangesAreSignalled waits for the loop instead.
    model.Announce();
    // Fatal on a mismatch, because the loop below uses the row number as an index into cases.
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < model.rowCount(); ++row)
    {
        EXPECT_EQ(Icon(model, row, Model::Combine), Resource(cases[row].combine)) << row;
        EXPECT_EQ(Icon(model, row, Model::Transcode), Resource(cases[row].transcode)) << row;
        EXPECT_FALSE(model.data(model.index(row, Model::Updated), Qt::DecorationRole).isValid());
    }
}

TEST(DownloadShotListModelTest, ThumbnailIsScaledAndMissingFileGivesNoImage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("thumb.png");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Must succeed, or the first shot would be just another missing file.
    ASSERT_TRUE(image.save(path));
    ShotInfo shot = Shot(1);
    shot.ThumbnailPath = path.toStdString();
    ShotInfo missing = Shot(2);
    missing.ThumbnailPath = folder.filePath("none.png").toStdString();
    Model model;
    model.AddData(std::vector<ShotInfo>{shot, missing});
    // 200 x 100 shrinks by a factor of four to 50 x 25, so the 2:1 shape is kept.
    EXPECT_EQ(Icon(model, 0, Model::Thumbnail).size(), QSize(50, 25));
    EXPECT_TRUE(Icon(model, 1, Model::Thumbnail).isNull());
}

// The blank row: no texts, no icons, never selectable, only one and always last.
TEST(DownloadShotListModelTest, DummyRow)
{
    Model model;
    model.AddData(std::vector<ShotInfo>{Shot(1), Shot(2)});
    model.SetDummyData();
    // The second call must change nothing: two shots and one blank row make three.
    model.SetDummyData();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(Model::IsDummy(model.GetShot(2)));
    for (int column = 0; column < Model::ColumnCount; ++column)
    {
        EXPECT_EQ(Cell(model, 2, column), "") << column;
        EXPECT_FALSE(model.data(model.index(2, column), Qt::DecorationRole).isValid()) << column;
    }
    EXPECT_EQ(model.data(model.index(2, 0), Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignCenter));
    // Compared as a whole, so the blank row must have no flag besides enabled; the real row above
    // it stays selectable.
    EXPECT_EQ(model.flags(model.index(2, 3)), Qt::ItemIsEnabled);
    EXPECT_TRUE(model.flags(model.index(1, 3)).testFlag(Qt::ItemIsSelectable));

    model.ClearDummyData();
    EXPECT_EQ(model.rowCount(), 2);
    // With no blank row left, a further clear must not take the last real shot.
    model.ClearDummyData();
    EXPECT_EQ(model.rowCount(), 2);
}

// Follows one model from empty to five rows and back to empty, so each step relies on the rows
// left by the one before.
TEST(DownloadShotListModelTest, RowChangesAreSignalled)
{
    Model model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.AddData(std::vector<ShotInfo>{});
    EXPECT_EQ(inserted.count(), 0);
    model.AddData(std::vector<ShotInfo>{Shot(1), Shot(2), Shot(3), Shot(4)});
    model.AddData(Shot(5));
    // The insert signals may come only once events are processed, so the test waits for both
    // before reading them.
    ASSERT_TRUE(ProcessEventsUntil([&inserted]() { return inserted.count() >= 2; }));
    ASSERT_EQ(inserted.count(), 2);
    // The arguments of rowsInserted are parent, first and last. The four shots arrive as one
    // insert of rows 0 to 3, and the single shot follows as row 4.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 3);
    EXPECT_EQ(inserted[1][1].toInt(), 4);

    const struct
    {
        // The range passed in, then the rows expected in the signal, with five rows present. {-1,
        // -1} stands for the whole table. In {9, 1} the start is cut to the last row, 4, and the
        // end may not lie before it, so only row 4 is reported. In {1, 99} the end is cut to 4.
        int first, last, top, bottom;
    } updates[] = {{-1, -1, 0, 4}, {2, 2, 2, 2}, {9, 1, 4, 4}, {1, 99, 1, 4}};
    for (const auto& u : updates)
    {
        changed.clear();
        model.UpdateData(u.first, u.last);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toModelIndex(), model.index(u.top, 0)) << u.first << "," << u.last;
        EXPECT_EQ(changed[0][1].toModelIndex(), model.index(u.bottom, 33)) << u.first << "," << u.last;
    }

    // -1 and 5 lie just outside rows 0 to 4, so nothing is removed or signalled.
    model.RemoveData(-1);
    model.RemoveData(5);
    EXPECT_EQ(removed.count(), 0);
    // Takes out shot 2, so shot 3 moves up to row 1 and four rows remain.
    model.RemoveData(1);
    EXPECT_EQ(model.GetShot(1).ShotID, 3);
    model.ClearData();
    // One signal from RemoveData and one from ClearData, which reports its four rows together as 0
    // to 3.
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed[1][2].toInt(), 3);
    changed.clear();
    // On an empty model neither an update nor a clear has rows to report, so both stay silent.
    model.UpdateData(0, -1);
    model.ClearData();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(removed.count(), 2);
}

// Only the display role of the horizontal header answers; the arrow follows the stored column and order.
TEST(DownloadShotListModelTest, HeaderTextsAndArrow)
{
    Model model;
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Combine");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Transcode");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "UploadDate");
    EXPECT_EQ(model.headerData(16, Qt::Horizontal).toString(), "VideoCodec");
    EXPECT_EQ(model.headerData(33, Qt::Horizontal).toString(), "Memo");
    // Section 34 is one past the last column and gets an empty text.
    EXPECT_EQ(model.headerData(34, Qt::Horizontal).toString(), "");
    EXPECT_FALSE(model.headerData(3, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).isValid());

    model.SetSortStatus(5, Trellick::ShotSortOrder::Ascending);
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), QString::fromUtf8("Media ▲"));
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), "Author");
    model.SetSortStatus(5, Trellick::ShotSortOrder::Descending);
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), QString::fromUtf8("Media ▼"));
    model.SetSortStatus(5, Trellick::ShotSortOrder::None);
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), "Media");
    // Column -1 matches no section, so even an ascending order puts no arrow on the first header.
    model.SetSortStatus(-1, Trellick::ShotSortOrder::Ascending);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "");
}

} // namespace
