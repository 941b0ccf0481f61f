#include "Util/EntryNames.h"

namespace Trellick::SDK::Util {

namespace {

// Longer texts name nothing that a reader could use.
constexpr size_t kMaxShownBytes = 128;

// ", key=text" for the text of the first <element>…</element> in entry.
std::string Named(std::string_view entry, std::string_view element, const char* key)
{
    const std::string open = "<" + std::string(element) + ">";
    const std::string close = "</" + std::string(element) + ">";
    const size_t start = entry.find(open);
    if (start == std::string_view::npos)
        return std::string();
    const size_t begin = start + open.size();
    const size_t end = entry.find(close, begin);
    if (end == std::string_view::npos || end == begin || end - begin > kMaxShownBytes)
        return std::string();
    std::string shown = std::string(", ") + key + "=";
    for (const char c : entry.substr(begin, end - begin))
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    return shown;
}

} // namespace

std::string EntryNames::Of(std::string_view entry)
{
    return Named(entry, "id", "Id") + Named(entry, "GlobalShotID", "GlobalShotID");
}

} // namespace Trellick::SDK::Util
