#pragma once

#include <cstdint>
#include <string>

#include "Record/ShotSortItem.h"
#include "Record/ShotSortOrder.h"
#include "Trellick/Model/Repository/DateTimeOffset.h"

namespace Trellick {

// What a list refresh asks for. A date bounds the list only while its flag is set.
struct ShotFilterSettings
{
    int32_t Page = 0;                              // counted from 1
    bool IsStartDateEnabled = false;
    Trellick::Model::DateTimeOffset StartDate{};
    bool IsEndDateEnabled = false;
    Trellick::Model::DateTimeOffset EndDate{};
    std::string User;                              // empty: any user
    std::string Media;                             // empty: any medium
    ShotSortItem SortItem = ShotSortItem::None;
    ShotSortOrder SortOrder = ShotSortOrder::None;
};

} // namespace Trellick
