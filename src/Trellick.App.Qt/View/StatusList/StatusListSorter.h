#pragma once

#include <vector>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"
#include "View/StatusList/ShotListModel.h"

// The column sort of the status list: the key of each column, compared with no
// secondary key; texts compare bytewise as UTF-8.
class StatusListSorter
{
public:
    // Sorts by the column's key, ascending for order 1 and descending for any
    // other order; a column outside Status to Memo leaves the order as it is.
    static void Sort(std::vector<ShotListModel::Row>& shots, ShotListModel::ColumnType column,
                     Trellick::ShotSortOrder order);
};
