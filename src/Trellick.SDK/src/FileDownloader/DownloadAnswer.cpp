#include "FileDownloader/DownloadAnswer.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace Trellick::SDK {

namespace {

// A decimal number that fills text; -1 otherwise.
long long ReadNumber(const std::string& text)
{
    if (text.empty() || text.size() > 18)
        return -1;
    long long value = 0;
    for (const char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string Trimmed(const char* text)
{
    std::string value = text != nullptr ? text : "";
    const size_t start = value.find_first_not_of(" \t");
    const size_t end = value.find_last_not_of(" \t");
    return start == std::string::npos ? std::string() : value.substr(start, end - start + 1);
}

// A header value that can be sent back as it is: visible ASCII and blanks, of
// a bounded length (a validator is a short token or a date).
bool IsSendable(const std::string& value, size_t maxLength)
{
    if (value.empty() || value.size() > maxLength)
        return false;
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

constexpr size_t kMaxETagLength = 256;
constexpr size_t kMaxDateLength = 64;
// How much later than the Last-Modified date the answer must be sent for the
// date to name one exact version of the file.
constexpr long long kStrongDateMarginSeconds = 60;

// Seconds since 1970 of an HTTP date in its preferred form ("Sun, 06 Nov 1994
// 08:49:37 GMT"); -1 for any other text. Read by hand: the month names are
// English whatever the locale.
long long ReadHttpDate(const std::string& text)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char month[4] = {};
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int consumed = 0;
    if (text.size() != 29 || std::sscanf(text.c_str() + 5, "%2d %3c %4d %2d:%2d:%2d GMT%n", &day, month, &year,
                                         &hour, &minute, &second, &consumed) != 6 ||
        consumed != 24)
        return -1;
    int monthIndex = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(month, kMonths[i]) == 0)
            monthIndex = i;
    if (monthIndex < 0 || day < 1 || day > 31 || year < 1970 || hour > 23 || minute > 59 || second > 60)
        return -1;
    // Days since 1970 of the date (proleptic Gregorian calendar).
    const int y = monthIndex < 2 ? year - 1 : year;
    const int m = monthIndex < 2 ? monthIndex + 13 : monthIndex + 1;
    const long long days = 365LL * y + y / 4 - y / 100 + y / 400 + (153 * (m + 1)) / 5 + day - 719591;
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

} // namespace

DownloadAnswer DownloadAnswer::Read(const appfw::net::HttpHeader* pHeaders, int count)
{
    DownloadAnswer answer;
    for (int i = 0; i < count && pHeaders != nullptr; ++i)
    {
        const char* name = pHeaders[i].name;
        if (name == nullptr)
            continue;
        const std::string value = Trimmed(pHeaders[i].value);
        if (::strcasecmp(name, "Content-Length") == 0)
            answer.length = ReadNumber(value);
        else if (::strcasecmp(name, "Content-Encoding") == 0)
            answer.encoding = value;
        else if (::strcasecmp(name, "Content-Range") == 0)
            answer.range = value;
        else if (::strcasecmp(name, "ETag") == 0)
            answer.etag = value;
        else if (::strcasecmp(name, "Last-Modified") == 0)
            answer.lastModified = value;
        else if (::strcasecmp(name, "Date") == 0)
            answer.date = value;
        else if (::strcasecmp(name, "Content-Type") == 0)
            answer.contentType = value;
        else if (::strcasecmp(name, "Transfer-Encoding") == 0)
            answer.chunked = answer.chunked || ::strcasestr(value.c_str(), "chunked") != nullptr;
    }

    if (answer.chunked)
        answer.length = -1;

    const std::string unit = "bytes ";
    const std::string unsatisfied = "bytes */";
    if (answer.range.compare(0, unsatisfied.size(), unsatisfied) == 0)
        answer.total = ReadNumber(answer.range.substr(unsatisfied.size()));
    const size_t dash = answer.range.find('-');
    const size_t slash = answer.range.find('/');
    if (answer.range.compare(0, unit.size(), unit) == 0 && dash != std::string::npos && slash != std::string::npos &&
        dash < slash)
    {
        answer.first = ReadNumber(answer.range.substr(unit.size(), dash - unit.size()));
        answer.last = ReadNumber(answer.range.substr(dash + 1, slash - dash - 1));
        const std::string total = answer.range.substr(slash + 1);
        answer.total = total == "*" ? -1 : ReadNumber(total);
        answer.hasRange = answer.first >= 0 && answer.last >= answer.first && (total == "*" || answer.total >= 0);
    }
    return answer;
}

bool DownloadAnswer::IsUnencoded() const
{
    return encoding.empty() || ::strcasecmp(encoding.c_str(), "identity") == 0;
}

bool DownloadAnswer::IsTypedAsPage() const
{
    // The media type is what comes before its parameters, in any case.
    const std::string type = Trimmed(contentType.substr(0, contentType.find(';')).c_str());
    for (const char* page : {"text/html", "text/plain", "application/xhtml+xml"})
        if (::strcasecmp(type.c_str(), page) == 0)
            return true;
    return false;
}

std::string DownloadAnswer::Validator() const
{
    // An entity tag, even a weak one, rules the date out: If-Range names a
    // version by its date only when it has no entity tag.
    if (!etag.empty())
        return IsStrongETag(etag) ? etag : std::string();
    if (!IsSendable(lastModified, kMaxDateLength))
        return std::string();
    const long long modified = ReadHttpDate(lastModified);
    const long long sent = ReadHttpDate(date);
    return modified >= 0 && sent >= 0 && sent - modified >= kStrongDateMarginSeconds ? lastModified : std::string();
}

bool DownloadAnswer::IsStrongETag(const std::string& validator)
{
    return validator.size() >= 2 && validator.front() == '"' && validator.back() == '"' &&
           validator.find('"', 1) == validator.size() - 1 && validator.find(' ') == std::string::npos &&
           IsSendable(validator, kMaxETagLength);
}

} // namespace Trellick::SDK
