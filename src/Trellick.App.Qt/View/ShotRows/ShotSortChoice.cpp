/*
 * Converts between an entry of the sort-order choice and its pair of sort key and order by
 * arithmetic alone: key n owns entry 2n - 1 (descending) and entry 2n (ascending). The key's enum
 * values and the text table must keep to this numbering.
 */
#include "View/ShotRows/ShotSortChoice.h"

namespace {

const char* const kTextKeys[] = {
    "SortOrder.Upload.Descending",       "SortOrder.Upload.Ascending",   "SortOrder.StartTC.Descending",
    "SortOrder.StartTC.Ascending",       "SortOrder.Duration.Descending", "SortOrder.Duration.Ascending",
    "SortOrder.UserClipName.Descending", "SortOrder.UserClipName.Ascending",
};

} // namespace

void ShotSortChoice::ToItemAndOrder(int choice, Trellick::ShotSortItem& item, Trellick::ShotSortOrder& order)
{
    if (choice < kFirst || choice > kLast)
    {
        item = Trellick::ShotSortItem::None;
        order = Trellick::ShotSortOrder::None;
        return;
    }
    // Integer division pairs the entries: 5 and 6 both give key 3.
    item = static_cast<Trellick::ShotSortItem>((choice + 1) / 2);
    order = choice % 2 == 1 ? Trellick::ShotSortOrder::Descending : Trellick::ShotSortOrder::Ascending;
}

int ShotSortChoice::FromItemAndOrder(Trellick::ShotSortItem item, Trellick::ShotSortOrder order)
{
    const int number = static_cast<int>(item);
    if (number < 1 || number > 4)
        return 0;
    if (order == Trellick::ShotSortOrder::Descending)
        return 2 * number - 1;
    if (order == Trellick::ShotSortOrder::Ascending)
        return 2 * number;
    return 0;
}

const char* ShotSortChoice::TextKey(int choice)
{
    // Nothing is checked here, so the 0 that FromItemAndOrder returns must not be passed on.
    return kTextKeys[choice - kFirst];
}
