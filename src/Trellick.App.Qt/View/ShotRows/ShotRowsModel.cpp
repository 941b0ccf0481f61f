/*
 * Keeps the rows in m_shots, of which the first m_announced are known to the views and the rest
 * wait. Single rows and changed cells start the m_batch timer, whose timeout runs Announce; lists,
 * removals and the blank row call Announce directly. Announce inserts the waiting tail first and
 * then reports the span of changed cells. ClearData alone drops what waits.
 */
#include "View/ShotRows/ShotRowsModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

ShotRowsModel::ShotRowsModel(QObject* pParent)
    : QAbstractTableModel(pParent)
{
    m_batch.setSingleShot(true);
    m_batch.setInterval(kAnnounceEveryMs);
    connect(&m_batch, &QTimer::timeout, this, &ShotRowsModel::Announce);
}

int ShotRowsModel::rowCount(const QModelIndex&) const
{
    // Not the size of m_shots: views may learn of a row only between beginInsertRows and
    // endInsertRows.
    return m_announced;
}

Qt::ItemFlags ShotRowsModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && index.row() < rowCount() && IsDummy(*m_shots[static_cast<size_t>(index.row())]))
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

void ShotRowsModel::AddData(const Trellick::ShotInfo& shot)
{
    AddData(std::make_shared<Trellick::ShotInfo>(shot));
}

// The records are taken over: a caller that hands the list over moves it, not a copy.
void ShotRowsModel::AddData(std::vector<Trellick::ShotInfo> shots)
{
    std::vector<Row> rows;
    rows.reserve(shots.size());
    for (Trellick::ShotInfo& shot : shots)
        rows.push_back(std::make_shared<Trellick::ShotInfo>(std::move(shot)));
    AddData(std::move(rows));
}

void ShotRowsModel::AddData(Row row)
{
    m_shots.push_back(std::move(row));
    Wait();
}

// The rows that wait go with the list, in one insertion.
void ShotRowsModel::AddData(std::vector<Row> rows)
{
    if (rows.empty())
        return;
    if (m_shots.empty())
        m_shots = std::move(rows);
    else
        m_shots.insert(m_shots.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    Announce();
}

// A row that waits is announced whole with its insertion.
void ShotRowsModel::ChangedCells(int row, int firstColumn, int lastColumn)
{
    if (row < 0 || row >= m_announced)
        return;
    // Top below bottom means no change is pending. Otherwise the span grows to a bounding box: row
    // 3, columns 2 to 4, and row 8, column 6, become rows 3 to 8, columns 2 to 6.
    if (m_changedTop > m_changedBottom)
    {
        m_changedTop = m_changedBottom = row;
        m_changedLeft = firstColumn;
        m_changedRight = lastColumn;
    }
    else
    {
        m_changedTop = std::min(m_changedTop, row);
        m_changedBottom = std::max(m_changedBottom, row);
        m_changedLeft = std::min(m_changedLeft, firstColumn);
        m_changedRight = std::max(m_changedRight, lastColumn);
    }
    Wait();
}

void ShotRowsModel::Wait()
{
    // A running timer is not restarted, or a steady stream of changes would put off the
    // announcement for good.
    if (!m_batch.isActive())
        m_batch.start();
}

void ShotRowsModel::Announce()
{
    m_batch.stop();
    const int rows = ShotCount();
    if (m_announced < rows)
    {
        // With 5 rows announced and 8 held, rows 5 to 7 are inserted.
        beginInsertRows(QModelIndex(), m_announced, rows - 1);
        m_announced = rows;
        endInsertRows();
    }
    if (m_changedTop <= m_changedBottom)
    {
        const QModelIndex topLeft = index(m_changedTop, m_changedLeft);
        const QModelIndex bottomRight = index(m_changedBottom, m_changedRight);
        // Reset before the signal, so that a change reported by a slot during it opens a new span
        // and is not wiped.
        m_changedTop = 0;
        m_changedBottom = -1;
        emit dataChanged(topLeft, bottomRight, {});
    }
}

void ShotRowsModel::RemoveData(int row)
{
    // Waiting rows and changes go out first: the removal shifts later rows, which would leave the
    // pending span pointing at the wrong ones.
    Announce();
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_shots.erase(m_shots.begin() + row);
    --m_announced;
    endRemoveRows();
}

// Rows and changes that wait go unannounced: the views never had them.
void ShotRowsModel::ClearData()
{
    m_thumbnails.Clear();
    m_batch.stop();
    m_changedTop = 0;
    m_changedBottom = -1;
    if (m_shots.empty())
        return;
    const bool announced = m_announced > 0;
    // With no row announced the range would end at -1, which is no valid removal.
    if (announced)
        beginRemoveRows(QModelIndex(), 0, m_announced - 1);
    // Swapping with a temporary frees the array, whereas clear() would keep its capacity.
    std::vector<Row>().swap(m_shots);
    m_announced = 0;
    if (announced)
        endRemoveRows();
}

// Room for one row more stays: the blank last row comes and goes with the
// scroll bar, and one row past the room would double it.
void ShotRowsModel::Squeeze()
{
    Announce();
    if (m_shots.capacity() <= m_shots.size() + 1)
        return;
    std::vector<Row> rows;
    rows.reserve(m_shots.size() + 1);
    // Only the pointers move; the records stay where they are, so references from GetShot remain
    // valid.
    rows.insert(rows.end(), std::make_move_iterator(m_shots.begin()), std::make_move_iterator(m_shots.end()));
    m_shots.swap(rows);
}

Trellick::ShotInfo& ShotRowsModel::GetShot(int row)
{
    // at() throws for a row outside the list; a negative row becomes a huge index and throws too.
    // Waiting rows can be read here as well.
    return *m_shots.at(static_cast<size_t>(row));
}

const Trellick::ShotInfo& ShotRowsModel::GetShot(int row) const
{
    return *m_shots.at(static_cast<size_t>(row));
}

bool ShotRowsModel::IsDummy(const Trellick::ShotInfo& shot)
{
    return shot.ShotID == kDummyShotID;
}

void ShotRowsModel::SetSortStatus(int column, Trellick::ShotSortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
}

void ShotRowsModel::SetDummyData()
{
    ClearDummyData();
    Trellick::ShotInfo dummy{};
    dummy.ShotID = kDummyShotID;
    AddData(dummy);
    // AddData only queues a single row; this shows it at once.
    Announce();
}

void ShotRowsModel::ClearDummyData()
{
    // Makes rowCount() equal the size of m_shots, so that its last index is the row of back().
    Announce();
    if (!m_shots.empty() && IsDummy(*m_shots.back()))
        RemoveData(rowCount() - 1);
}

QPixmap ShotRowsModel::GetThumbnail(const std::string& path, int width) const
{
    return m_thumbnails.Get(path, width);
}
