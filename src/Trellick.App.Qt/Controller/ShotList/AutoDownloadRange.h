#pragma once

#include "Trellick/Model/Repository/DateTimeOffset.h"
#include "Trellick/SDK/DateTimeOffset.h"

namespace Trellick {

// The date range of automatic downloading. A bound counts when it is a valid
// date and time with a UTC offset that is not negative; all zero is no bound.
// Times are compared as local calendar times; every UTC offset is ignored.
class AutoDownloadRange
{
public:
    AutoDownloadRange(const SDK::DateTimeOffset& start, const SDK::DateTimeOffset& end);

    // At or after the start date and its time, and at or before 23:59:59 of
    // the end date's day. An all-zero creation time (one that could not be
    // read) lies only in a range without bounds.
    bool Contains(const Model::DateTimeOffset& created) const;

private:
    SDK::DateTimeOffset m_start;
    SDK::DateTimeOffset m_end;
};

} // namespace Trellick
