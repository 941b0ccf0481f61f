#pragma once

#include "Record/ShotSortItem.h"
#include "Record/ShotSortOrder.h"

// The eight entries of the shot panels' sort-order choice, numbered 1 to 8:
// upload date, start timecode, duration and user clip name, each descending
// (odd numbers) and then ascending (even numbers).
class ShotSortChoice
{
public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 8;

    // The sort key and order of the entry; None and None outside 1 to 8.
    static void ToItemAndOrder(int choice, Trellick::ShotSortItem& item, Trellick::ShotSortOrder& order);
    // The entry of the key and order; 0 for a key outside 1 to 4 or an order that is neither.
    static int FromItemAndOrder(Trellick::ShotSortItem item, Trellick::ShotSortOrder order);
    // The entry's translation key, such as "SortOrder.Upload.Descending"; choice must lie in 1 to 8.
    static const char* TextKey(int choice);
};
