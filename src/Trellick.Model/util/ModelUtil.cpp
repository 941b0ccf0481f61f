/*
 * Turns date texts and entry titles into numbers and dates back into text. Parsing works by
 * splitting the text at separator characters and reading each piece as a 32-bit integer, and the
 * result reaches the caller's object only when each needed piece has read. Formatting writes the
 * date in a form that the parser reads back.
 */
#include "ModelUtil.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <limits>

#include "util/String.h"

namespace Trellick::Model {

namespace {

// A decimal integer at the start of text (leading blanks and a sign allowed,
// anything after the digits ignored); false when there is none or it does not
// fit 32 bits.
bool ReadInt(const std::string& text, int32_t& value)
{
    const char* pStart = text.c_str();
    char* pEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long number = std::strtoll(pStart, &pEnd, 10);
    if (pEnd == pStart || errno == ERANGE || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

} // namespace

std::vector<std::string> ModelUtil::Split(const std::string& text, const char* delimiters)
{
    return util::String::split(text, delimiters != nullptr ? delimiters : "");
}

bool ModelUtil::ReadShotNumber(const char* title, int& number)
{
    if (title == nullptr)
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const long long value = std::strtoll(title, &pEnd, 10);
    // On failure number keeps the value the caller gave it.
    if (pEnd == title || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    number = static_cast<int>(value);
    return true;
}

bool ModelUtil::ParseDateTimeOffset(const char* text, DateTimeOffset& out)
{
    // Cleared first, so each early return below leaves out all zero.
    out = DateTimeOffset{};
    if (text == nullptr || *text == '\0')
        return false;

    const std::vector<std::string> parts = Split(text, "T ");
    if (parts.size() < 2)
        return false;
    const std::vector<std::string> date = Split(parts[0], "-/");
    // Splitting drops the separators, so the sign of the offset is lost here and is looked up
    // again in parts[1]. "10:20:30-05:30" gives 10, 20, 30, 05 and 30.
    const std::vector<std::string> time = Split(parts[1], ":+-");
    if (date.size() < 3 || time.size() < 3)
        return false;

    DateTimeOffset value{};
    if (!ReadInt(date[0], value.year) || !ReadInt(date[1], value.month) || !ReadInt(date[2], value.day) ||
        !ReadInt(time[0], value.hour) || !ReadInt(time[1], value.minute) || !ReadInt(time[2], value.second))
        return false;
    // An offset needs both hours and minutes; without them it stays 0.
    if (time.size() >= 5)
    {
        int32_t hours = 0;
        int32_t minutes = 0;
        if (!ReadInt(time[3], hours) || !ReadInt(time[4], minutes))
            return false;
        // Computed in 64 bits so that large hours cannot overflow before the range check. "-05:30"
        // gives 5 * 60 + 30 = 330, then -330.
        long long offset = static_cast<long long>(hours) * 60 + minutes;
        if (parts[1].find('-') != std::string::npos)
            offset = -offset;
        if (offset < std::numeric_limits<int32_t>::min() || offset > std::numeric_limits<int32_t>::max())
            return false;
        value.offset = static_cast<int32_t>(offset);
    }
    out = value;
    return true;
}

std::string ModelUtil::ToDateTimeOffsetString(const DateTimeOffset& value, bool withOffset)
{
    char buffer[96];
    // Six 32-bit numbers of up to 11 characters, five separators and the terminator take at most
    // 72 bytes.
    util::String::format(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", value.year, value.month,
                         value.day, value.hour, value.minute, value.second);
    std::string text(buffer);
    if (withOffset)
    {
        // Widened so that the smallest 32-bit value can be negated. The sign is written apart from
        // the digits: -30 becomes "-00:30".
        const long long offset = value.offset;
        const long long magnitude = offset < 0 ? -offset : offset;
        util::String::format(buffer, sizeof(buffer), "%c%02lld:%02lld", offset < 0 ? '-' : '+', magnitude / 60,
                             magnitude % 60);
        text += buffer;
    }
    return text;
}

} // namespace Trellick::Model
