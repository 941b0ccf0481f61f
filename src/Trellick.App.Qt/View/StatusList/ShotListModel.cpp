/*
 * Serves the status monitor's table to Qt: data chooses by role between text, icon and alignment,
 * and headerData adds the sort arrow to the translated column name. The live download texts are
 * made here, while the columns from the upload date on are passed to ShotTextColumns after
 * subtracting Updated from the column number. The rows, the blank last row, the thumbnails and the
 * sort status come from the base class.
 */
#include "View/StatusList/ShotListModel.h"

#include <algorithm>

#include <QCoreApplication>

#include "View/ShotRows/ShotTextColumns.h"

namespace {

// Also the width the thumbnail cache compares, so a fixed value lets its entries be reused.
constexpr int kThumbnailSize = 50;
constexpr int kPublishIconSize = 10;

// Header keys of the columns before the upload date, looked up in the context
// "StatusMonitorPanel"; the first two columns have no header text.
const char* const kHeaderKeys[ShotListModel::Updated] = {
    nullptr,
    nullptr,
    "ShotListColumn.Status",
    "ShotListColumn.Progress",
    "ShotListColumn.DownloadSpeed",
    "ShotListColumn.LeftTime",
};

// Gates the speed, the remaining time and the progress numbers alike, so they appear and vanish
// together.
bool IsDownloadShown(const Trellick::ShotInfo& shot)
{
    // A negative or not-a-number progress shows nothing.
    return shot.Status == Trellick::ShotStatus::Downloading && shot.Progress >= 0.0f;
}

} // namespace

// The status icons are loaded once here. data hands out QPixmap copies, which share their pixels,
// so painting a status cell loads nothing.
ShotListModel::ShotListModel(QObject* pParent)
    : ShotRowsModel(pParent)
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

int ShotListModel::columnCount(const QModelIndex& parent) const
{
    return ColumnCount;
}

QVariant ShotListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row and column -1 and no model, and ends here.
    if (index.row() < 0 || index.column() < 0 || index.model() == nullptr)
        return QVariant();
    // The upper bounds are preconditions: Q_ASSERT tests them in debug builds only, and the row
    // then indexes the array directly.
    Q_ASSERT(index.row() < rowCount());
    Q_ASSERT(index.column() < ColumnCount);
    const Trellick::ShotInfo& shot = *m_shots[static_cast<size_t>(index.row())];
    const int column = index.column();

    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The first three columns show pictures and have no text. This also keeps GetColumnText
        // from columns it has no case for.
        if (column <= Status)
            return QVariant();
        return GetColumnText(shot, column);
    case Qt::DecorationRole:
        // Without this the blank row would show a status icon, since GetStatusIcon has a picture
        // for each value, and a publish marker.
        if (IsDummy(shot))
            return QVariant();
        if (column == Thumbnail)
            return GetThumbnail(shot.ThumbnailPath, kThumbnailSize);
        if (column == Publish)
            return GetPublishIcon(shot.IsPublished);
        if (column == Status)
            return GetStatusIcon(shot.Status);
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column == Thumbnail || column == Status || column == Progress)
            return static_cast<int>(Qt::AlignCenter);
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant ShotListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The empty answer for the vertical header replaces the row numbers that Qt's base class would
    // supply.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // Keeps the two null keys away from translate. It also means that the initial sort column 0
    // shows no arrow.
    if (section < Status || section >= ColumnCount)
        return QString();
    // Updated is 6, so section 5 reads the local table and section 8 becomes shared column 2,
    // Media.
    const char* pKey = section < Updated ? kHeaderKeys[section]
                                         : ShotTextColumns::HeaderKey(static_cast<ShotTextColumns::Column>(section - Updated));
    QString text = QCoreApplication::translate("StatusMonitorPanel", pKey);
    if (section == m_sortColumn)
        text += ShotTextColumns::SortArrow(m_sortOrder);
    return text;
}

void ShotListModel::UpdateData(int row)
{
    ChangedCells(row, 0, ColumnCount - 1);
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
    // A status without its own case gets the normal icon rather than an empty cell.
    default:
        return m_statusNormalIcon;
    }
}

QPixmap ShotListModel::GetPublishIcon(bool published) const
{
    return published ? m_publishedIcon : m_notPublishedIcon;
}

// A reason takes the place of the numbers in each status but Downloaded, so a shot that is not
// downloading can show one while its speed and time cells stay empty.
QString ShotListModel::GetDownloadProgressString(const Trellick::ShotInfo& shot)
{
    // Why nothing comes says more than a bare 0 %.
    if (!shot.DownloadReason.empty() && shot.Status != Trellick::ShotStatus::Downloaded)
        return QString::fromStdString(shot.DownloadReason);
    if (!IsDownloadShown(shot))
        return QString();
    // Progress is a fraction: 0.25 with 2 of 8 clips gives "2/8 : 25.00%".
    return QString::asprintf("%d/%d : %.2f%%", shot.DownloadedClips, shot.TotalClips,
                             static_cast<double>(shot.Progress * 100.0f));
}

QString ShotListModel::GetDownloadSpeedString(const Trellick::ShotInfo& shot)
{
    if (!IsDownloadShown(shot))
        return QString();
    // Dashes mark a negative speed, while a speed of 0 still shows as "0.0 Mbps".
    if (shot.DownloadSpeed < 0)
        return "--- Mbps";
    // Mebibytes per second, as the list has always shown it.
    const float speed = static_cast<float>(shot.DownloadSpeed) * 9.5367431640625e-07f;
    return QString::asprintf("%.1f Mbps", static_cast<double>(speed));
}

QString ShotListModel::GetDownloadRemainTimeString(const Trellick::ShotInfo& shot)
{
    if (!IsDownloadShown(shot))
        return QString();
    const int seconds = shot.RemainingTime;
    if (seconds < 0)
        return "--:--:--";
    // 3,725 seconds give "01:02:05". Only the hours are capped, to keep two digits: 400,000
    // seconds, which is 111 hours, give "99:06:40".
    return QString::asprintf("%02d:%02d:%02d", std::min(seconds / 3600, 99), (seconds / 60) % 60, seconds % 60);
}

QString ShotListModel::MakeFrameRateString(int rate, int scale, int scanningMethod)
{
    return ShotTextColumns::MakeFrameRateString(rate, scale, scanningMethod);
}

QString ShotListModel::GetColumnText(const Trellick::ShotInfo& shot, int column) const
{
    switch (column)
    {
    case Progress:
        return GetDownloadProgressString(shot);
    case DownloadSpeed:
        return GetDownloadSpeedString(shot);
    case LeftTime:
        return GetDownloadRemainTimeString(shot);
    default:
        // Holds only while ColumnType, from Updated on, lists the same columns in the same order
        // as ShotTextColumns::Column; a column inserted in just one of them would shift the texts
        // of those after it.
        return ShotTextColumns::Text(shot, static_cast<ShotTextColumns::Column>(column - Updated));
    }
}
