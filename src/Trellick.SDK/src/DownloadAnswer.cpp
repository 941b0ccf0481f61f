/*
 * Turns the headers of an HTTP answer into a DownloadAnswer: length, encoding, byte range and the
 * marks that identify the file's state. Read collects the header texts first and then splits the
 * Content-Range text into numbers. Validator later picks the value that can be sent back to ask
 * for the same state of the file. Numbers that cannot be read become -1, and hasRange tells
 * whether the range fields may be used.
 */
#include "DownloadAnswer.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace Trellick::SDK {

namespace {

// A decimal number that fills text; -1 otherwise.
long long ReadNumber(const std::string& text)
{
    // Eighteen digits always fit in a long long, so the loop below cannot overflow.
    if (text.empty() || text.size() > 18)
        return -1;
    long long value = 0;
    for (const char c : text)
    {
        // The cast is needed because isdigit is undefined for negative char values. Signs and
        // blanks are refused too, so "-5" gives -1.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Removes spaces and tabs at both ends and turns null into an empty text.
std::string Trimmed(const char* text)
{
    std::string value = text != nullptr ? text : "";
    const size_t start = value.find_first_not_of(" \t");
    const size_t end = value.find_last_not_of(" \t");
    // A text of blanks alone has no start, and this test keeps the length calculation from running
    // on npos.
    return start == std::string::npos ? std::string() : value.substr(start, end - start + 1);
}

// A header value that can be sent back as it is: visible ASCII and blanks, of
// a bounded length (a validator is a short token or a date).
bool IsSendable(const std::string& value, size_t maxLength)
{
    if (value.empty() || value.size() > maxLength)
        return false;
    // Control characters are refused, since a line break inside the value would end the header
    // line early. Tabs and bytes above 0x7E fail as well.
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The length counts the two quotes of the tag.
constexpr size_t kMaxETagLength = 256;
constexpr size_t kMaxDateLength = 64;

} // namespace

DownloadAnswer DownloadAnswer::Read(const appfw::net::HttpHeader* pHeaders, int count)
{
    DownloadAnswer answer;
    // With a null array or a count of 0 the loop is skipped and the answer keeps its default
    // values.
    for (int i = 0; i < count && pHeaders != nullptr; ++i)
    {
        const char* name = pHeaders[i].name;
        if (name == nullptr)
            continue;
        const std::string value = Trimmed(pHeaders[i].value);
        // HTTP header names ignore case, hence strcasecmp. When a header occurs twice, the later
        // one wins.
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
    }

    const std::string unit = "bytes ";
    const size_t dash = answer.range.find('-');
    const size_t slash = answer.range.find('/');
    if (answer.range.compare(0, unit.size(), unit) == 0 && dash != std::string::npos && slash != std::string::npos &&
        dash < slash)
    {
        // The prefix has no dash in it, so dash is at least 6 and the subtraction cannot wrap
        // around.
        answer.first = ReadNumber(answer.range.substr(unit.size(), dash - unit.size()));
        answer.last = ReadNumber(answer.range.substr(dash + 1, slash - dash - 1));
        const std::string total = answer.range.substr(slash + 1);
        // A total of -1 stands for both "*" and an unreadable number. The next line tells them
        // apart: it accepts the first and refuses the second.
        answer.total = total == "*" ? -1 : ReadNumber(total);
        answer.hasRange = answer.first >= 0 && answer.last >= answer.first && (total == "*" || answer.total >= 0);
    }
    return answer;
}

// A missing or blank Content-Encoding header counts as unencoded, as does "identity" in any case.
bool DownloadAnswer::IsUnencoded() const
{
    return encoding.empty() || ::strcasecmp(encoding.c_str(), "identity") == 0;
}

// Prefers a strong ETag and falls back to the Last-Modified text, which is checked for length and
// characters but not parsed as a date. An empty result means that neither can be used.
std::string DownloadAnswer::Validator() const
{
    if (IsStrongETag(etag))
        return etag;
    return IsSendable(lastModified, kMaxDateLength) ? lastModified : std::string();
}

bool DownloadAnswer::IsStrongETag(const std::string& validator)
{
    // A weak tag such as W/"abc" fails because it does not start with a quote. The size test keeps
    // a lone quote from counting as both ends, and the search from position 1 refuses a quote
    // inside the tag. The empty tag "" passes.
    return validator.size() >= 2 && validator.front() == '"' && validator.back() == '"' &&
           validator.find('"', 1) == validator.size() - 1 && validator.find(' ') == std::string::npos &&
           IsSendable(validator, kMaxETagLength);
}

} // namespace Trellick::SDK
