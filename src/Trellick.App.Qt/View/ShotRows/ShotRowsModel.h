#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QPixmap>
#include <QTimer>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"
#include "View/ShotRows/ThumbnailCache.h"

// The rows of a shot list as both shot lists keep them: one record per row in
// display order, changed only through the row operations below, each announced
// to the views; the column whose header shows the sort arrow; and while the
// list's vertical scroll bar is shown a blank last row (ShotID -999) that is
// enabled but not selectable. A row holds its record by a shared pointer, so
// that a panel keeping every loaded shot shows them without a second copy.
//
// Rows added one at a time and cells changed in place wait for their batch:
// what comes within kAnnounceEveryMs of the first of them is announced
// together, as one insertion and one change spanning the changed cells, so
// that a page delivered shot by shot or thousands of status changes a second
// cost the views at most ten redraws a second. Every other change of the rows
// announces what waits first.
class ShotRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int64_t kDummyShotID = -999;
    static constexpr int kAnnounceEveryMs = 100;
    using Row = std::shared_ptr<Trellick::ShotInfo>;

    explicit ShotRowsModel(QObject* pParent);

    // The rows announced to the views.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Every row, those that wait for their batch included.
    int ShotCount() const { return static_cast<int>(m_shots.size()); }

    // A copy of the record; one row waits for its batch, a list is announced at once.
    void AddData(const Trellick::ShotInfo& shot);
    void AddData(std::vector<Trellick::ShotInfo> shots);
    // The record itself, shared with the caller.
    void AddData(Row row);
    void AddData(std::vector<Row> rows);
    // The record of the row was changed in place in the columns from first to
    // last; the change waits for its batch. Rows outside the model are ignored.
    void ChangedCells(int row, int firstColumn, int lastColumn);
    // Announces what waits for its batch now.
    void Announce();
    // Rows outside the model are ignored.
    void RemoveData(int row);
    // Removes every row and gives the room they took back.
    void ClearData();
    // Gives back the room the row array keeps beyond its rows and the blank
    // row (it grows by doubling: 5,000 rows added one by one keep room for 8,192).
    void Squeeze();

    // The record of a row, which the owning panel reads and edits in place
    // (and then reports the changed cells); row must lie below ShotCount.
    Trellick::ShotInfo& GetShot(int row);
    const Trellick::ShotInfo& GetShot(int row) const;
    const std::vector<Row>& GetRows() const { return m_shots; }
    static bool IsDummy(const Trellick::ShotInfo& shot);

    // The column whose header shows the arrow and its order. Nothing is
    // announced: the panel redraws the header.
    void SetSortStatus(int column, Trellick::ShotSortOrder order);

    // Appends the blank last row (replacing one already last).
    void SetDummyData();
    // Removes the last row when it is the blank one.
    void ClearDummyData();

protected:
    // The thumbnail file scaled to the width, read once while the file stays the same.
    QPixmap GetThumbnail(const std::string& path, int width) const;

    // The announced rows, then those that wait for their batch.
    std::vector<Row> m_shots;
    int m_sortColumn = 0;
    Trellick::ShotSortOrder m_sortOrder = Trellick::ShotSortOrder::None;

private:
    void Wait();

    mutable ThumbnailCache m_thumbnails;
    int m_announced = 0;
    // The cells changed since the last announcement: rows top to bottom,
    // columns left to right; none while top lies below bottom.
    int m_changedTop = 0;
    int m_changedBottom = -1;
    int m_changedLeft = 0;
    int m_changedRight = -1;
    QTimer m_batch;
};
