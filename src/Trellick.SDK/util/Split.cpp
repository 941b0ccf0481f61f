/*
 * Cuts a text at any single character of the delimiters; null or empty delimiters give the whole
 * text as one piece, and an empty text gives none.
 */
#include "Split.h"

namespace Trellick::SDK::Util {

std::vector<std::string> Split(const std::string& text, const char* delimiters)
{
    const std::string cuts = delimiters != nullptr ? delimiters : "";
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (start < text.size())
    {
        const std::string::size_type end = cuts.empty() ? std::string::npos : text.find_first_of(cuts, start);
        const std::string::size_type stop = end == std::string::npos ? text.size() : end;
        if (stop > start)
            pieces.push_back(text.substr(start, stop - start));
        // At the last piece this passes the text's size, which ends the loop.
        start = stop + 1;
    }
    return pieces;
}

} // namespace Trellick::SDK::Util
