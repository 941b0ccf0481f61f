/*
 * Checks values of the feeds before they are used as dates or numbers, and makes their text fit
 * for log lines through one shared helper.
 */
#include "Service/Download/FeedElements.h"

#include <climits>

namespace Trellick::Model::Service {

bool FeedElements::IsValidDate(const Trellick::SDK::DateTimeOffset& value)
{
    // The day is not checked against its month: 31 February passes.
    return value.year >= 1 && value.month >= 1 && value.month <= 12 && value.day >= 1 && value.day <= 31 &&
           value.hour >= 0 && value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
           value.second <= 59;
}

bool FeedElements::ReadNumber(const char* text, int& number)
{
    if (text == nullptr || *text < '1' || *text > '9')
        return false;
    long long value = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
        // Tested after each digit, so value cannot overflow however long the text is; "2147483648"
        // is refused at its last digit.
        if (value > INT_MAX)
            return false;
    }
    number = static_cast<int>(value);
    return true;
}

namespace {

std::string Shown(const char* text, size_t most)
{
    std::string shown;
    for (const char* p = text != nullptr ? text : ""; *p != '\0' && shown.size() < most; ++p)
        shown += *p >= 0x20 && *p < 0x7F ? *p : '?';
    return shown;
}

} // namespace

std::string FeedElements::ShownTitle(const char* title)
{
    return Shown(title, 32);
}

std::string FeedElements::ShownId(const char* id)
{
    return Shown(id, 128);
}

std::string FeedElements::ShownLack(const std::string& lack)
{
    return lack.empty() ? std::string("TopGlobalClipID=(none)") : "MissingGlobalClipID=" + ShownId(lack.c_str());
}

} // namespace Trellick::Model::Service
