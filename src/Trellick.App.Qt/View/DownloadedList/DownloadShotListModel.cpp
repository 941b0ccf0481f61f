/*
 * Turns the rows held by the base model into what the table view draws: icons for the first three
 * columns, texts for the others. Texts, text headers and the sort arrow come from ShotTextColumns,
 * whose columns are those of this table counted from Updated. The two state columns share one icon
 * rule, fed with the flag and the states of their own job. Changes of content or order reach the
 * view through UpdateData, which emits a single dataChanged for the range.
 */
#include "View/DownloadedList/DownloadShotListModel.h"

#include <algorithm>

#include <QCoreApplication>

#include "View/ShotRows/ShotTextColumns.h"

namespace {

using Trellick::ShotStatus;

// Passed to GetThumbnail as the size of the picture in the first column.
constexpr int kThumbnailSize = 50;

// Shifts a table column to its text column: Updated, 3 in this table, becomes 0 and CreateDate, 4,
// becomes 1. Both enums must keep the same order, and the column must not be below Updated.
ShotTextColumns::Column TextColumn(int column)
{
    return static_cast<ShotTextColumns::Column>(column - DownloadShotListModel::Updated);
}

} // namespace

DownloadShotListModel::DownloadShotListModel(QObject* pParent)
    : ShotRowsModel(pParent)
    , m_iconNormal(":/Resource/Image/Status_Normal.png")
    , m_iconDone(":/Resource/Image/Status_Downloaded.png")
    , m_iconRequested(":/Resource/Image/Status_Combine_Requested.png")
    , m_iconInProgress(":/Resource/Image/Status_Combining.png")
    , m_iconSuspended(":/Resource/Image/Status_Suspended.png")
    , m_iconError(":/Resource/Image/Status_Error.png")
{
}

DownloadShotListModel::~DownloadShotListModel() = default;

int DownloadShotListModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant DownloadShotListModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || index.model() == nullptr)
        return QVariant();
    Q_ASSERT(index.row() < rowCount());
    Q_ASSERT(index.column() < ColumnCount);
    // The bounds are only asserted above, and a release build drops the asserts, so callers must
    // pass an index that fits the current rows.
    const Trellick::ShotInfo& shot = *m_shots[static_cast<size_t>(index.row())];
    const int column = index.column();

    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (column < Updated)
            return QVariant();
        return ShotTextColumns::Text(shot, TextColumn(column));
    case Qt::DecorationRole:
        // A dummy row gets no thumbnail or state icon, while its texts are still asked of
        // ShotTextColumns above.
        if (IsDummy(shot))
            return QVariant();
        if (column == Thumbnail)
            return GetThumbnail(shot.ThumbnailPath, kThumbnailSize);
        if (column == Combine)
            return GetCombineStatusIcon(shot.Status, shot.IsCombined);
        if (column == Transcode)
            return GetTranscodeStatusIcon(shot.Status, shot.IsTranscoded);
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column == Thumbnail)
            return static_cast<int>(Qt::AlignCenter);
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DownloadShotListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    QString text;
    if (section == Combine)
        text = QCoreApplication::translate("DownloadMonitorPanel", "Combine");
    else if (section == Transcode)
        text = QCoreApplication::translate("DownloadMonitorPanel", "Transcode");
    else if (section >= Updated && section < ColumnCount)
        text = QCoreApplication::translate("DownloadMonitorPanel", ShotTextColumns::HeaderKey(TextColumn(section)));
    // A sort column of 0 or less means no arrow, so the Thumbnail header never shows one.
    if (m_sortColumn > 0 && section == m_sortColumn)
        text += ShotTextColumns::SortArrow(m_sortOrder);
    return text;
}

void DownloadShotListModel::UpdateData(int first, int last)
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    // With 10 rows, a first of 12 becomes 9 and a last of -1 becomes 9. The early return for an
    // empty model keeps the upper limit from being -1.
    first = std::min(std::max(first, 0), rows - 1);
    if (last < 0 || last >= rows)
        last = rows - 1;
    // A range that ends before it starts would be no valid change.
    last = std::max(last, first);
    // The empty role list tells the view that any role may have changed, icons as well as texts.
    emit dataChanged(index(first, 0), index(last, ColumnCount - 1), {});
}

void DownloadShotListModel::ReorderRows(const std::function<void(std::vector<Row>& rows)>& reorder)
{
    Announce();
    const size_t rows = m_shots.size();
    // The callback works directly on the model's own rows. It must not add or remove any, because
    // no insertion or removal is announced and the view would keep the old row count.
    reorder(m_shots);
    Q_ASSERT(m_shots.size() == rows);
    // This reports new content, not moved rows, so the signal itself does not carry a selection
    // along with its shot; it stays on the row number.
    UpdateData(0, -1);
}

QPixmap DownloadShotListModel::GetCombineStatusIcon(ShotStatus status, bool combined) const
{
    // Only the states of combining are passed as requested or in progress. A combined shot in
    // Transcoding thus shows done here and in progress in the Transcode column.
    return GetStatusIcon(combined, status == ShotStatus::Requested, status == ShotStatus::Combining, status);
}

QPixmap DownloadShotListModel::GetTranscodeStatusIcon(ShotStatus status, bool transcoded) const
{
    return GetStatusIcon(transcoded, status == ShotStatus::TranscodeRequested, status == ShotStatus::Transcoding,
                         status);
}

// The order of the tests decides: a finished job shows done even if the status is now Error.
// Suspended and Error belong to no single job, so they show in each state column whose job is not
// done.
QPixmap DownloadShotListModel::GetStatusIcon(bool done, bool requested, bool inProgress, ShotStatus status) const
{
    if (done)
        return m_iconDone;
    if (requested)
        return m_iconRequested;
    if (inProgress)
        return m_iconInProgress;
    if (status == ShotStatus::Suspended)
        return m_iconSuspended;
    if (status == ShotStatus::Error)
        return m_iconError;
    return m_iconNormal;
}

QString DownloadShotListModel::MakeFrameRateString(int frameRateVal, int frameRateScale, int scanningMethod)
{
    return ShotTextColumns::MakeFrameRateString(frameRateVal, frameRateScale, scanningMethod);
}

