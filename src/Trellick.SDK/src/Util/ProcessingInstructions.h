#pragma once

#include <string>
#include <string_view>

namespace Trellick::SDK::Util {

// Processing instructions ("<?target ...?>") are legal XML anywhere in an
// element's content, but tinyxml2 takes every "<?" for a declaration and
// refuses one that does not open the document. They carry nothing that the
// service's documents are read for, so they are taken out before a parse.
class ProcessingInstructions
{
public:
    // Puts text without its processing instructions into readable and answers
    // true; false, readable untouched, when text holds none. One at the very
    // start (the XML declaration) stays. Comments, character data and quoted
    // attribute values are passed over as a parser sees them.
    static bool Remove(std::string_view text, std::string& readable);
};

} // namespace Trellick::SDK::Util
