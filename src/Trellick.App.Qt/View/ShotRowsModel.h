#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QPixmap>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"
#include "View/ThumbnailCache.h"

// The rows of a shot list as both shot lists keep them: one record per row in
// display order, changed only through the row operations below, each announced
// to the views; the column whose header shows the sort arrow; and while the
// list's vertical scroll bar is shown a blank last row (ShotID -999) that is
// enabled but not selectable. A row holds its record by a shared pointer, so
// that a panel keeping every loaded shot shows them without a second copy.
class ShotRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int64_t kDummyShotID = -999;
    using Row = std::shared_ptr<Trellick::ShotInfo>;

    explicit ShotRowsModel(QObject* pParent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A copy of the record.
    void AddData(const Trellick::ShotInfo& shot);
    void AddData(std::vector<Trellick::ShotInfo> shots);
    // The record itself, shared with the caller.
    void AddData(Row row);
    void AddData(std::vector<Row> rows);
    // Rows outside the model are ignored.
    void RemoveData(int row);
    // Removes every row and gives the room they took back.
    void ClearData();
    // Gives back the room the row array keeps beyond its rows and the blank
    // row (it grows by doubling: 5,000 rows added one by one keep room for 8,192).
    void Squeeze();

    // The record of a row, which the owning panel reads and edits in place; row
    // must lie inside the model.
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

    std::vector<Row> m_shots;
    int m_sortColumn = 0;
    Trellick::ShotSortOrder m_sortOrder = Trellick::ShotSortOrder::None;

private:
    mutable ThumbnailCache m_thumbnails;
};
