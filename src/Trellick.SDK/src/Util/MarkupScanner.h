#pragma once

#include <cstddef>
#include <string_view>

namespace Trellick::SDK::Util {

// Walks the tags of an XML text as a parser sees them, without building
// anything: comments, character data, processing instructions and
// declarations are passed over whole, and a ">" inside a quoted attribute
// value does not end its tag. Whether the text is well-formed is left to the
// parser that reads it.
class MarkupScanner
{
public:
    enum class TagKind
    {
        Start,        // <name ...>
        EmptyElement, // <name .../>
        End,          // </name>
        Other,        // a comment, character data, a processing instruction or a declaration
    };

    struct Tag
    {
        TagKind kind;
        size_t begin;   // the "<"
        size_t end;     // just past the closing ">", or the end of the text
        int attributes; // of a start tag: every "=" outside a quoted value
    };

    explicit MarkupScanner(std::string_view text);

    // The next tag; false at the end of the text.
    bool Next(Tag& tag);

    // The element name of a start tag.
    std::string_view NameOf(const Tag& tag) const;

private:
    std::string_view m_text;
    size_t m_at = 0;
};

} // namespace Trellick::SDK::Util
