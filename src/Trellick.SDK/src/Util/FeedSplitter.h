#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Trellick::SDK::Util {

// Cuts the text of a feed page into the "entry" elements that are children of
// its root element and the rest, without building an element tree, so that a
// page of thousands of entries is parsed one entry at a time: the element
// tree of a whole page costs several times its text.
//
// Markup is recognised as an XML parser sees it: comments, character data,
// processing instructions and declarations are passed over whole, and a ">"
// inside a quoted attribute value does not end its tag. Whether the pieces are
// well-formed is left to the parser that reads them; a document that is not
// well-formed leaves at least one piece that does not parse.
class FeedSplitter
{
public:
    struct Pieces
    {
        // The text without the entry elements.
        std::string rest;
        // Where each entry element stands in the text: first byte and length.
        std::vector<std::pair<size_t, size_t>> entries;
    };

    static Pieces Split(const char* text, size_t length);
};

} // namespace Trellick::SDK::Util
