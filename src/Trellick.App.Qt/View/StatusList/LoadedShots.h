#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "Record/ShotInfo.h"
#include "View/ShotRows/ShotRowsModel.h"

// The shots of the status monitor's page: every shot added since the page was
// last emptied, in load order whatever the status filter shows, and the table
// row of each shot number that the table shows. A number that a page lists
// twice is found as its first loaded shot and its first shown row.
class LoadedShots
{
public:
    using Row = ShotRowsModel::Row;

    // Appends a copy of the shot.
    const Row& Add(const Trellick::ShotInfo& shot);
    // Empties the page and gives back the room it took.
    void Clear();
    // Gives back the room kept for shots that will not come.
    void Squeeze() { m_shots.shrink_to_fit(); }
    const std::vector<Row>& All() const { return m_shots; }
    // The first loaded shot of the number; null when none.
    Trellick::ShotInfo* Find(int shotNumber);

    // The loaded shots of the status (every shot for 0), in load order.
    std::vector<Row> WithStatus(int status) const;
    // The number is shown at the row, unless an earlier row shows it.
    void MapShown(int shotNumber, int row);
    // The shown rows are shots, in this order.
    void MapShown(const std::vector<Row>& shots);
    // The row that shows the number, -1 when none below rows does.
    int ShownRow(int shotNumber, int rows) const;

private:
    std::vector<Row> m_shots;
    // Each number's first loaded shot: live changes find it among thousands at once.
    std::unordered_map<int32_t, size_t> m_firstOf;
    std::map<int32_t, int32_t> m_shownRows;
};
