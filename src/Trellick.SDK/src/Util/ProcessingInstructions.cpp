/*
 * Copies a text without its processing instructions, except one at the very start, such as an XML
 * declaration. When there is nothing to remove, Remove returns false and leaves the output string
 * untouched.
 */
#include "Util/ProcessingInstructions.h"

#include <utility>
#include <vector>

#include "Util/MarkupScanner.h"

namespace Trellick::SDK::Util {

bool ProcessingInstructions::Remove(std::string_view text, std::string& readable)
{
    // Most texts hold none: they cost one search.
    if (text.find("<?", 1) == std::string_view::npos)
        return false;
    std::vector<std::pair<size_t, size_t>> found;
    MarkupScanner scanner(text);
    MarkupScanner::Tag tag;
    while (scanner.Next(tag))
    {
        // Comments and character data are of kind Other too, hence the look at the opening
        // characters.
        if (tag.kind == MarkupScanner::TagKind::Other && tag.begin > 0 && text.compare(tag.begin, 2, "<?") == 0)
            found.emplace_back(tag.begin, tag.end);
    }
    if (found.empty())
        return false;
    // The text must not be a view of this string, which is emptied before the kept parts are
    // copied.
    readable.clear();
    readable.reserve(text.size());
    size_t kept = 0;
    for (const auto& instruction : found)
    {
        readable.append(text.substr(kept, instruction.first - kept));
        kept = instruction.second;
    }
    readable.append(text.substr(kept));
    return true;
}

} // namespace Trellick::SDK::Util
