/*
 * Presents a vector of shots as a flat table, one row per shot and one column per enum value, for
 * a Qt view. The view pulls texts, icons and alignment through data and headerData; the methods
 * that add or remove rows announce the change to the view around each edit of the vector. Shots
 * can also be changed in place through GetShot, after which UpdateData has to be called for the
 * row. A dummy entry, known by its shot ID, may stand in the last row and is shown without icons
 * or a selection. Thumbnails are cached by path and checked against the file each time they are
 * asked for.
 */
#include "View/ShotListModel.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>

#include "View/WidgetUtil.h"

namespace {

constexpr int kThumbnailSize = 50;
constexpr int kPublishIconSize = 10;

// Header keys of the columns, looked up in the context "StatusMonitorPanel";
// the first two columns have no header text.
const char* const kHeaderKeys[ShotListModel::ColumnCount] = {
    nullptr,
    nullptr,
    "ShotListColumn.Status",
    "ShotListColumn.Progress",
    "ShotListColumn.DownloadSpeed",
    "ShotListColumn.LeftTime",
    "ShotListColumn.Updated",
    "ShotListColumn.CreateDate",
    "ShotListColumn.Media",
    "ShotListColumn.Author",
    "ShotListColumn.Device",
    "ShotListColumn.ShotMark",
    "ShotListColumn.Duration",
    "ShotListColumn.StartTC",
    "ShotListColumn.FrameRate",
    "ShotListColumn.DropFrame",
    "ShotListColumn.AspectRatio",
    "ShotListColumn.UserClipName",
    "ShotListColumn.StreamURL",
    "ShotListColumn.Video",
    "ShotListColumn.ClipName",
    "ShotListColumn.GlobalClipID",
    "ShotListColumn.Creator",
    "ShotListColumn.Shooter",
    "ShotListColumn.Place",
    "ShotListColumn.Latitude",
    "ShotListColumn.Longitude",
    "ShotListColumn.Altitude",
    "ShotListColumn.ProgramName",
    "ShotListColumn.SceneNum",
    "ShotListColumn.TakeNum",
    "ShotListColumn.Reporter",
    "ShotListColumn.Purpose",
    "ShotListColumn.Target",
    "ShotListColumn.ProxyFormat",
    "ShotListColumn.ProxyBitRate",
    "ShotListColumn.Memo",
};

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Zero counts as no number and leaves the cell empty.
QString NumberOrEmpty(uint32_t number)
{
    return number == 0 ? QString() : QString::number(number);
}

bool IsDownloadShown(const Trellick::ShotInfo& shot)
{
    // A negative or not-a-number progress shows nothing.
    return shot.Status == Trellick::ShotStatus::Downloading && shot.Progress >= 0.0f;
}

} // namespace

ShotListModel::ShotListModel(QObject* pParent)
    : QAbstractTableModel(pParent)
    , m_statusNormalIcon(":/Resource/Image/Status_Normal.png")
    , m_statusRequestedIcon(":/Resource/Image/Status_Requested.png")
    , m_statusDownloadingIcon(":/Resource/Image/Status_Downloading.png")
    , m_statusDownloadedIcon(":/Resource/Image/Status_Downloaded.png")
    , m_statusSuspendedIcon(":/Resource/Image/Status_Suspended.png")
    , m_statusErrorIcon(":/Resource/Image/Status_Error.png")
    , m_notPublishedIcon(QPixmap(":/Resource/Image/Incomplete.png")
                             .scaled(kPublishIconSize, kPublishIconSize, Qt::KeepAspectRatio,
                                     Qt::FastTransformation))
{
}

ShotListModel::~ShotListModel() = default;

int ShotListModel::rowCount(const QModelIndex& parent) const
{
    return static_cast<int>(m_shots.size());
}

int ShotListModel::columnCount(const QModelIndex& parent) const
{
    return ColumnCount;
}

QVariant ShotListModel::data(const QModelIndex& index, int role) const
{
    // Also covers a default-constructed index, whose row and column are -1 and whose model is
    // null.
    if (index.row() < 0 || index.column() < 0 || index.model() == nullptr)
        return QVariant();
    // The asserts are gone in release builds, so an index must not be used after its row was
    // removed.
    Q_ASSERT(index.row() < rowCount());
    Q_ASSERT(index.column() < ColumnCount);
    const Trellick::ShotInfo& shot = m_shots[static_cast<size_t>(index.row())];
    const int column = index.column();

    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The columns up to Status carry icons only. The comparison relies on the enum order, with
        // the icon columns first.
        if (column <= Status)
            return QVariant();
        return GetColumnText(shot, column);
    case Qt::DecorationRole:
        // Without this check the dummy row would get a status icon like any shot, since
        // GetStatusIcon has an answer for every status.
        if (IsDummy(shot))
            return QVariant();
        if (column == Thumbnail)
            return GetThumbnail(shot.ThumbnailPath);
        if (column == Publish)
            return GetPublishIcon(shot.IsPublished);
        if (column == Status)
            return GetStatusIcon(shot.Status);
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column == Thumbnail || column == Status || column == Progress)
            return static_cast<int>(Qt::AlignCenter);
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    // An invalid QVariant leaves the role to the view's default.
    default:
        return QVariant();
    }
}

QVariant ShotListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // Keeps the null entries at the start of kHeaderKeys from reaching translate, and section
    // numbers outside the table from indexing the array.
    if (section < Status || section >= ColumnCount)
        return QString();
    QString text = QCoreApplication::translate("StatusMonitorPanel", kHeaderKeys[section]);
    // The sorted column's title gets a direction mark appended; an order other than the two below
    // adds nothing.
    if (section == m_sortColumn)
    {
        if (m_sortOrder == Trellick::ShotSortOrder::Ascending)
            text += QCoreApplication::translate("StatusMonitorPanel", "ShotListColumn.Ascending");
        else if (m_sortOrder == Trellick::ShotSortOrder::Descending)
            text += QCoreApplication::translate("StatusMonitorPanel", "ShotListColumn.Descending");
    }
    return text;
}

Qt::ItemFlags ShotListModel::flags(const QModelIndex& index) const
{
    // The dummy row is enabled but not selectable. The range is tested first because the shot is
    // looked up by row.
    if (index.isValid() && index.row() < rowCount() && IsDummy(m_shots[static_cast<size_t>(index.row())]))
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

void ShotListModel::AddData(const Trellick::ShotInfo& shot)
{
    // The new row's number is the count before the insertion, and beginInsertRows has to be called
    // while the vector still has its old size.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_shots.push_back(shot);
    endInsertRows();
}

void ShotListModel::AddData(const std::vector<Trellick::ShotInfo>& shots)
{
    // An empty insertion would announce a last row before the first, which beginInsertRows does
    // not allow.
    if (shots.empty())
        return;
    const int first = rowCount();
    // The last row is inclusive: three shots added to ten rows are announced as rows 10 to 12.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(shots.size()) - 1);
    m_shots.insert(m_shots.end(), shots.begin(), shots.end());
    endInsertRows();
}

void ShotListModel::RemoveData(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The rows below move up by one, so row numbers and references from GetShot that callers still
    // hold no longer fit.
    m_shots.erase(m_shots.begin() + row);
    endRemoveRows();
}

void ShotListModel::ClearData()
{
    // The cache is dropped even when there are no rows, because removing rows one by one leaves
    // their thumbnails in it.
    m_thumbnails.clear();
    if (m_shots.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_shots.clear();
    endRemoveRows();
}

// Has to follow a change made through GetShot, which hands out the shot without telling the view.
// The empty role list in the signal means that all roles may have changed.
void ShotListModel::UpdateData(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Cell by cell: a view repaints a changed cell where it is, but repaints its
    // whole viewport for a changed range, which under live updates costs the
    // GUI thread twenty times as much.
    for (int column = 0; column < ColumnCount; ++column)
        emit dataChanged(index(row, column), index(row, column), {});
}

// A row outside the table throws std::out_of_range; a negative one becomes a huge index and throws
// too. The reference is valid only until rows are added or removed.
Trellick::ShotInfo& ShotListModel::GetShot(int row)
{
    return m_shots.at(static_cast<size_t>(row));
}

const Trellick::ShotInfo& ShotListModel::GetShot(int row) const
{
    return m_shots.at(static_cast<size_t>(row));
}

bool ShotListModel::IsDummy(const Trellick::ShotInfo& shot)
{
    return shot.ShotID == kDummyShotID;
}

QPixmap ShotListModel::GetStatusIcon(Trellick::ShotStatus status) const
{
    switch (status)
    {
    case Trellick::ShotStatus::Requested:
        return m_statusRequestedIcon;
    case Trellick::ShotStatus::Downloading:
        return m_statusDownloadingIcon;
    case Trellick::ShotStatus::Downloaded:
        return m_statusDownloadedIcon;
    case Trellick::ShotStatus::Suspended:
        return m_statusSuspendedIcon;
    case Trellick::ShotStatus::Error:
        return m_statusErrorIcon;
    // Any status without an icon of its own shows the normal one.
    default:
        return m_statusNormalIcon;
    }
}

QPixmap ShotListModel::GetPublishIcon(bool published) const
{
    return published ? m_publishedIcon : m_notPublishedIcon;
}

QString ShotListModel::GetDownloadProgressString(const Trellick::ShotInfo& shot)
{
    if (!IsDownloadShown(shot))
        return QString();
    // Progress is a fraction: 3 of 10 clips with 0.25 give "3/10 : 25.00%". The percentage comes
    // from Progress, not from the two clip counts.
    return QString::asprintf("%d/%d : %.2f%%", shot.DownloadedClips, shot.TotalClips,
                             static_cast<double>(shot.Progress * 100.0f));
}

QString ShotListModel::GetDownloadSpeedString(const Trellick::ShotInfo& shot)
{
    if (!IsDownloadShown(shot))
        return QString();
    // A negative speed shows dashes instead of a number; zero is shown as "0.0 Mbps".
    if (shot.DownloadSpeed < 0)
        return "--- Mbps";
    // Mebibytes per second, as the list has always shown it.
    const float speed = static_cast<float>(shot.DownloadSpeed) * 9.5367431640625e-07f;
    // A speed of 5242880 gives 5.0, as the factor is 1/1048576.
    return QString::asprintf("%.1f Mbps", static_cast<double>(speed));
}

QString ShotListModel::GetDownloadRemainTimeString(const Trellick::ShotInfo& shot)
{
    if (!IsDownloadShown(shot))
        return QString();
    const int seconds = shot.RemainingTime;
    if (seconds < 0)
        return "--:--:--";
    // 3725 seconds give "01:02:05". Only the hours are capped, which keeps the field at two
    // digits: 360000 seconds, or 100 hours, show as "99:00:00".
    return QString::asprintf("%02d:%02d:%02d", std::min(seconds / 3600, 99), (seconds / 60) % 60, seconds % 60);
}

QString ShotListModel::MakeFrameRateString(int rate, int scale, int scanningMethod)
{
    // Keeps the division below from a zero scale; the cell then stays empty.
    if (scale <= 0)
        return QString();
    // A rate of 25 with scale 1 gives "25", while 30000 with scale 1001 gives "29.97".
    QString text = scale == 1 ? QString::number(rate)
                              : QString::asprintf("%.2f", static_cast<double>(static_cast<float>(rate) /
                                                                               static_cast<float>(scale)));
    // Any scanning method other than 0 adds the letter, as in "59.94p" for 60000/1001.
    if (scanningMethod != 0)
        text += 'p';
    return text;
}

// Only records what headerData shows. It neither sorts the rows nor emits headerDataChanged.
void ShotListModel::SetSortStatus(int column, Trellick::ShotSortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
}

void ShotListModel::SetDummyData()
{
    // An old dummy goes first, so repeated calls still leave a single one at the end.
    if (!m_shots.empty() && IsDummy(m_shots.back()))
        RemoveData(rowCount() - 1);
    Trellick::ShotInfo dummy{};
    dummy.ShotID = kDummyShotID;
    AddData(dummy);
}

void ShotListModel::ClearDummyData()
{
    // Only the last row is looked at, so the dummy has to be cleared before shots are appended;
    // behind new rows it would no longer be found.
    if (!m_shots.empty() && IsDummy(m_shots.back()))
        RemoveData(rowCount() - 1);
}

QPixmap ShotListModel::GetThumbnail(const std::string& path) const
{
    const QString file = QString::fromStdString(path);
    const QFileInfo info(file);
    // The empty result is not cached, so a thumbnail whose file arrives later shows up at the next
    // request.
    if (path.empty() || !info.isFile())
        return QPixmap();
    const auto cached = m_thumbnails.constFind(file);
    // A file replaced under the same path is noticed by its modification time or size. When both
    // match, the image is not decoded again, which matters because views ask for decorations at
    // every repaint.
    if (cached != m_thumbnails.constEnd() && cached->modified == info.lastModified() && cached->size == info.size())
        return cached->pixmap;
    const QPixmap pixmap = WidgetUtil::LoadImage(path, kThumbnailSize, kThumbnailSize);
    // Replaces an outdated entry for the same path. Whatever LoadImage returned is kept until the
    // file changes.
    m_thumbnails.insert(file, {info.lastModified(), info.size(), pixmap});
    return pixmap;
}

QString ShotListModel::GetColumnText(const Trellick::ShotInfo& shot, int column) const
{
    const Trellick::ShotMetadata& metadata = shot.Metadata;
    const bool isDummy = IsDummy(shot);
    // A bool has no empty value, so without this the dummy row would read "false" in the flag
    // columns.
    const auto flag = [isDummy](bool value) { return isDummy ? QString() : QString(value ? "true" : "false"); };
    switch (column)
    {
    case Progress:
        return GetDownloadProgressString(shot);
    case DownloadSpeed:
        return GetDownloadSpeedString(shot);
    case LeftTime:
        return GetDownloadRemainTimeString(shot);
    case Updated:
        return Text(shot.Updated);
    case CreateDate:
        return Text(metadata.CreateDate);
    case Media:
        return Text(metadata.Media);
    case Author:
        return Text(metadata.Author);
    case Device:
        // The underscores below would show as "__" in a dummy row even with all three parts empty.
        if (isDummy)
            return QString();
        return Text(metadata.DeviceManufacturer + "_" + metadata.DeviceModelName + "_" + metadata.DeviceSerialNumber);
    case ShotMark:
        return flag(metadata.ShotMark);
    case Duration:
        return Text(metadata.Duration);
    case StartTC:
        return Text(metadata.StartTC);
    case FrameRate:
        // The text comes from three metadata fields, rate, scale and scanning method, and is empty
        // when the scale is not positive.
        return MakeFrameRateString(metadata.FrameRateVal, metadata.FrameRateScale, metadata.ScanningMethod);
    case DropFrame:
        return flag(metadata.DropFrame);
    case AspectRatio:
        return Text(metadata.AspectRatio);
    case UserClipName:
        return Text(metadata.UserClipName);
    case StreamURL:
        return Text(metadata.StreamURL);
    case Video:
        return Text(metadata.Video);
    case ClipName:
        return Text(metadata.ClipName);
    case GlobalClipID:
        return Text(shot.GlobalClipID);
    case Creator:
        return Text(metadata.Creator);
    case Shooter:
        return Text(metadata.Shooter);
    case Place:
        return Text(metadata.Place);
    case Latitude:
        return Text(metadata.Latitude);
    case Longitude:
        return Text(metadata.Longitude);
    case Altitude:
        return Text(metadata.Altitude);
    case ProgramName:
        return Text(metadata.ProgramName);
    case SceneNum:
        return NumberOrEmpty(metadata.SceneNum);
    case TakeNum:
        return NumberOrEmpty(metadata.TakeNum);
    case Reporter:
        return Text(metadata.Reporter);
    case Purpose:
        return Text(metadata.Purpose);
    case Target:
        return Text(metadata.Target);
    case ProxyFormat:
        return Text(metadata.ProxyFormat);
    case ProxyBitRate:
        return Text(metadata.ProxyBitRate);
    case Memo:
        return Text(metadata.Memo);
    // Columns without a case here show no text; a new text column needs a case as well as a header
    // key.
    default:
        return QString();
    }
}
