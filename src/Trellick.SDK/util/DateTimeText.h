#pragma once

#include <string>

#include "Trellick/SDK/DateTimeOffset.h"

namespace Trellick::SDK::Util {

// Reads "date<separator>time": the date as year-month-day, the time as
// hour:minute:second and, withOffset, a numeric offset (+hh:mm or -hh:mm).
// Fractions of a second are dropped. A text of another shape gives false and
// leaves out all zero.
bool ParseDateTimeOffset(const char* text, DateTimeOffset& out, const char* separators, bool withOffset);

// "YYYY-MM-DDThh:mm:ss+hh:mm".
std::string ToDateTimeString(const DateTimeOffset& value);

} // namespace Trellick::SDK::Util
