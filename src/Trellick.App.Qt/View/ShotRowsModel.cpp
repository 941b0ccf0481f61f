/*
 * Keeps the row array behind a shot table and brackets each insertion and removal with Qt's begin
 * and end calls, so that attached views stay in step. The AddData overloads end in two that
 * append, one for a single row and one for a block. The blank last row takes the same insert and
 * remove path as real rows.
 */
#include "View/ShotRowsModel.h"

#include <iterator>
#include <utility>

ShotRowsModel::ShotRowsModel(QObject* pParent)
    : QAbstractTableModel(pParent)
{
}

int ShotRowsModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(m_shots.size());
}

Qt::ItemFlags ShotRowsModel::flags(const QModelIndex& index) const
{
    // The row is checked before the record is read, as an index may outlive its row.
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
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    m_shots.push_back(std::move(row));
    endInsertRows();
}

void ShotRowsModel::AddData(std::vector<Row> rows)
{
    // An empty block would announce a last row before its first, which Qt does not allow.
    if (rows.empty())
        return;
    const int first = rowCount();
    // The last row is inclusive: 3 rows added to 10 are announced as 10 to 12.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    if (m_shots.empty())
        m_shots = std::move(rows);
    else
        m_shots.insert(m_shots.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ShotRowsModel::RemoveData(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_shots.erase(m_shots.begin() + row);
    endRemoveRows();
}

void ShotRowsModel::ClearData()
{
    // Stands before the early return so that the thumbnails go even when no rows are left.
    m_thumbnails.Clear();
    if (m_shots.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    // The swap frees the array; clear() would keep its capacity.
    std::vector<Row>().swap(m_shots);
    endRemoveRows();
}

// Room for one row more stays: the blank last row comes and goes with the
// scroll bar, and one row past the room would double it.
void ShotRowsModel::Squeeze()
{
    if (m_shots.capacity() <= m_shots.size() + 1)
        return;
    // Only the pointers move: records keep their addresses and rows their numbers, so the views
    // need no announcement.
    std::vector<Row> rows;
    rows.reserve(m_shots.size() + 1);
    rows.insert(rows.end(), std::make_move_iterator(m_shots.begin()), std::make_move_iterator(m_shots.end()));
    m_shots.swap(rows);
}

Trellick::ShotInfo& ShotRowsModel::GetShot(int row)
{
    // at() throws for a row outside the model; a negative row turns into a huge index and throws
    // too.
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
}

void ShotRowsModel::ClearDummyData()
{
    // Looks at the last row alone, so the blank row must be removed before real rows are appended
    // behind it.
    if (!m_shots.empty() && IsDummy(*m_shots.back()))
        RemoveData(rowCount() - 1);
}

QPixmap ShotRowsModel::GetThumbnail(const std::string& path, int width) const
{
    return m_thumbnails.Get(path, width);
}
