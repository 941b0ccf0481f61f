#include "Util/XmlBodyCheck.h"

#include <algorithm>
#include <string_view>

namespace Trellick::SDK::Util {

namespace {

// The position just past the first close after from, or the end.
size_t After(std::string_view text, std::string_view close, size_t from)
{
    const size_t at = text.find(close, from);
    return at == std::string_view::npos ? text.size() : at + close.size();
}

bool StartsAt(std::string_view text, size_t at, std::string_view what)
{
    return text.compare(at, what.size(), what) == 0;
}

} // namespace

size_t XmlBodyCheck::MaxBytes(Kind kind)
{
    switch (kind)
    {
    case Kind::ServiceDescription: return 64 * 1024;
    case Kind::Entry: return 4 * 1024 * 1024;
    case Kind::ClipDocument: return 4 * 1024 * 1024;
    case Kind::Feed: break;
    }
    return 32 * 1024 * 1024;
}

bool XmlBodyCheck::IsAcceptable(const char* text, size_t length, Kind kind)
{
    return text != nullptr && Refusal(text, length, kind).empty();
}

std::string XmlBodyCheck::Refusal(const char* text, size_t length, Kind kind)
{
    if (text == nullptr)
        return "no text";
    if (length > MaxBytes(kind))
        return std::to_string(length) + " bytes, more than the " + std::to_string(MaxBytes(kind)) + " read at most";
    if (MostAttributes(text, length) > kMaxAttributes)
        return "an element with more than " + std::to_string(kMaxAttributes) + " attributes";
    return std::string();
}

// Comments, character data, processing instructions and declarations are
// skipped whole; in a start tag every "=" outside a quoted value is an attribute.
int XmlBodyCheck::MostAttributes(const char* data, size_t length)
{
    const std::string_view text(data, length);
    int most = 0;
    size_t i = 0;
    while (i < text.size() && most <= kMaxAttributes)
    {
        i = text.find('<', i);
        if (i == std::string_view::npos)
            break;
        if (StartsAt(text, i, "<!--"))
        {
            i = After(text, "-->", i + 4);
        }
        else if (StartsAt(text, i, "<![CDATA["))
        {
            i = After(text, "]]>", i + 9);
        }
        else if (StartsAt(text, i, "<?"))
        {
            i = After(text, "?>", i + 2);
        }
        else if (StartsAt(text, i, "<!") || StartsAt(text, i, "</"))
        {
            i = After(text, ">", i + 2);
        }
        else
        {
            int attributes = 0;
            char quote = '\0';
            for (++i; i < text.size(); ++i)
            {
                const char c = text[i];
                if (quote != '\0')
                {
                    if (c == quote)
                        quote = '\0';
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '=')
                {
                    ++attributes;
                }
                else if (c == '>')
                {
                    break;
                }
            }
            most = std::max(most, attributes);
        }
    }
    return most;
}

} // namespace Trellick::SDK::Util
