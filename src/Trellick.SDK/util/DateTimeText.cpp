/*
 * Converts between date texts and DateTimeOffset, whose offset is held in signed minutes. Parsing
 * splits the text into date and time, splits those into numbers and fills the result only when all
 * have been read. Formatting goes the other way and takes the sign apart from the hours and
 * minutes.
 */
#include "DateTimeText.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Split.h"

namespace Trellick::SDK::Util {

namespace {

// Reads the decimal number at the start of piece (after blanks) up to the first
// non-digit. A piece without leading digits or beyond 32 bits is refused.
bool ReadNumber(const std::string& piece, int32_t& value)
{
    std::string::size_type i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i])))
        ++i;
    if (i == piece.size() || !std::isdigit(static_cast<unsigned char>(piece[i])))
        return false;
    int64_t number = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i)
    {
        // Checking after each digit keeps number far below the 64-bit limit, however long the
        // piece is.
        number = number * 10 + (piece[i] - '0');
        if (number > INT32_MAX)
            return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

bool ReadNumbers(const std::vector<std::string>& pieces, size_t count, int32_t* values)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (!ReadNumber(pieces[i], values[i]))
            return false;
    }
    return true;
}

} // namespace

bool ParseDateTimeOffset(const char* text, DateTimeOffset& out, const char* separators, bool withOffset)
{
    out = DateTimeOffset();
    if (text == nullptr || *text == '\0')
        return false;

    const std::vector<std::string> parts = Split(text, separators);
    if (parts.size() != 2)
        return false;

    const std::vector<std::string> date = Split(parts[0], "-");
    int32_t dateValues[3] = {};
    if (date.size() < 3 || !ReadNumbers(date, 3, dateValues))
        return false;

    // The sign of the offset is cut away here and looked up again below. "10:20:30Z" gives three
    // pieces and is refused when an offset is wanted.
    const std::vector<std::string> time = Split(parts[1], ":+-");
    int32_t timeValues[5] = {};
    const size_t timeCount = withOffset ? 5 : 3;
    if (time.size() < timeCount || !ReadNumbers(time, timeCount, timeValues))
        return false;

    int64_t offset = 0;
    if (withOffset)
    {
        // Computed in 64 bits, as hours up to INT32_MAX times 60 do not fit in 32.
        offset = static_cast<int64_t>(timeValues[3]) * 60 + timeValues[4];
        if (offset > INT32_MAX)
            return false;
        // "-05:30" gives 330 and then -330. Taking the sign from the text also keeps "-00:30"
        // negative.
        if (parts[1].find('-') != std::string::npos)
            offset = -offset;
    }

    out.year = dateValues[0];
    out.month = dateValues[1];
    out.day = dateValues[2];
    out.hour = timeValues[0];
    out.minute = timeValues[1];
    out.second = timeValues[2];
    out.offset = static_cast<int32_t>(offset);
    return true;
}

std::string ToDateTimeString(const DateTimeOffset& value)
{
    // Widened first, because the smallest 32-bit value has no positive counterpart in 32 bits.
    const long long offset = std::llabs(static_cast<long long>(value.offset));
    char text[96];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d%c%02lld:%02lld", value.year, value.month,
                  value.day, value.hour, value.minute, value.second, value.offset < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return text;
}

} // namespace Trellick::SDK::Util
