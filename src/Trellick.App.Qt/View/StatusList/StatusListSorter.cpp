/*
 * Orders the rows of the status list in place by one column, taking a number straight from each
 * record for four columns and handing the text columns to ShotTextColumns.
 */
#include "View/StatusList/StatusListSorter.h"

#include <cmath>

#include "View/ShotRows/ShotKeySort.h"
#include "View/ShotRows/ShotTextColumns.h"

namespace {

using Trellick::ShotInfo;

bool IsDownloaded(const ShotInfo& shot)
{
    return shot.Status == Trellick::ShotStatus::Downloaded;
}

// A progress that is not a number compares as "not known yet": a comparison
// with NaN would break the strict order that the sort needs.
float ProgressKey(const ShotInfo& shot)
{
    // A downloaded shot counts as 0 whatever progress it stores, so in ascending order it stands
    // after the unknown ones at -1.
    if (IsDownloaded(shot))
        return 0.0f;
    return std::isnan(shot.Progress) ? -1.0f : shot.Progress;
}

} // namespace

void StatusListSorter::Sort(std::vector<ShotListModel::Row>& shots, ShotListModel::ColumnType column,
                            Trellick::ShotSortOrder order)
{
    if (shots.empty())
        return;
    using Model = ShotListModel;
    switch (column)
    {
    case Model::Status:
        SortShotsByKey(shots, order, [](const ShotInfo& shot) { return static_cast<int32_t>(shot.Status); });
        break;
    case Model::Progress:
        SortShotsByKey(shots, order, ProgressKey);
        break;
    case Model::DownloadSpeed:
        SortShotsByKey(shots, order, [](const ShotInfo& shot) { return IsDownloaded(shot) ? 0 : shot.DownloadSpeed; });
        break;
    case Model::LeftTime:
        SortShotsByKey(shots, order, [](const ShotInfo& shot) { return shot.RemainingTime; });
        break;
    default:
        // The range test guards the cast: Updated becomes text column 0 and the rest follow by
        // subtraction, so both enums must list these columns in the same order.
        if (column >= Model::Updated && column <= Model::Memo)
            ShotTextColumns::Sort(shots, static_cast<ShotTextColumns::Column>(column - Model::Updated), order);
        break;
    }
}
