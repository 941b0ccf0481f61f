#pragma once

#include <string>
#include <string_view>

namespace Trellick::SDK::Util {

// What names a feed entry that cannot be read, as far as its text shows it
// without parsing: the text of its first "id" element and of its first
// "GlobalShotID" element, so that a log line can say which shot or clip was
// passed over and not only its place in the page.
class EntryNames
{
public:
    // ", Id=…, GlobalShotID=…" with the names found (each only when it is
    // short; anything but printable ASCII shown as '?'); "" for none.
    static std::string Of(std::string_view entry);
};

} // namespace Trellick::SDK::Util
