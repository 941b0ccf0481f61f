/*
 * Decides whether a creation time lies between two optional bounds by passing both sides through
 * the same std::mktime conversion and comparing the resulting numbers.
 */
#include "Controller/ShotList/AutoDownloadRange.h"

#include <ctime>

namespace Trellick {

namespace {

bool IsSet(const SDK::DateTimeOffset& value)
{
    // All zero already fails at the year. The day is checked against 31 whatever the month; mktime
    // carries an excess day over, so 31 April counts as 1 May.
    return value.year >= 1 && value.month >= 1 && value.month <= 12 && value.day >= 1 && value.day <= 31 &&
           value.hour >= 0 && value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
           value.second <= 59 && value.offset >= 0;
}

// The clock fields read as local time without daylight saving time.
std::time_t ToCalendarTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}

} // namespace

AutoDownloadRange::AutoDownloadRange(const SDK::DateTimeOffset& start, const SDK::DateTimeOffset& end)
    : m_start(start), m_end(end)
{
}

bool AutoDownloadRange::Contains(const Model::DateTimeOffset& created) const
{
    // A creation time that could not be read lies only in a range without bounds.
    if (created.year == 0 && created.month == 0 && created.day == 0)
        return !IsSet(m_start) && !IsSet(m_end);
    const std::time_t time =
        ToCalendarTime(created.year, created.month, created.day, created.hour, created.minute, created.second);
    if (IsSet(m_start) &&
        time < ToCalendarTime(m_start.year, m_start.month, m_start.day, m_start.hour, m_start.minute, m_start.second))
        return false;
    // The end's own clock fields are not used: an end of 10 May 08:00 still admits a shot created
    // on 10 May at 20:00.
    if (IsSet(m_end) && time > ToCalendarTime(m_end.year, m_end.month, m_end.day, 23, 59, 59))
        return false;
    return true;
}

} // namespace Trellick
