/*
 * Steps through a text from one "<" to the next, sorting each piece of markup by its opening
 * characters and finding where it ends. Next resumes at the end of the previous tag, so markup
 * inside a comment or character data is not reported. Views are used throughout, so the text must
 * outlive the scanner and the names it returns.
 */
#include "Util/MarkupScanner.h"

#include <cstring>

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
    // Near the end of the text, compare takes only what is left, so a cut-off opening simply does
    // not match. The position must not lie past the end, as compare would throw.
    return text.compare(at, what.size(), what) == 0;
}

} // namespace

MarkupScanner::MarkupScanner(std::string_view text)
    : m_text(text)
{
}

bool MarkupScanner::Next(Tag& tag)
{
    const size_t at = m_at < m_text.size() ? m_text.find('<', m_at) : std::string_view::npos;
    if (at == std::string_view::npos)
    {
        m_at = m_text.size();
        return false;
    }
    tag = Tag{TagKind::Other, at, 0, 0};
    // Comments and character data must be tested before the plain "<!" case, which would end them
    // at their first ">".
    if (StartsAt(m_text, at, "<!--"))
    {
        tag.end = After(m_text, "-->", at + 4);
    }
    else if (StartsAt(m_text, at, "<![CDATA["))
    {
        tag.end = After(m_text, "]]>", at + 9);
    }
    else if (StartsAt(m_text, at, "<?"))
    {
        tag.end = After(m_text, "?>", at + 2);
    }
    else if (StartsAt(m_text, at, "</"))
    {
        tag.kind = TagKind::End;
        tag.end = After(m_text, ">", at + 2);
    }
    else if (StartsAt(m_text, at, "<!"))
    {
        tag.end = After(m_text, ">", at + 2);
    }
    else
    {
        tag.kind = TagKind::Start;
        tag.end = m_text.size();
        char quote = '\0';
        // In <a x="1>2" y='3=4'> the quoted ">" and "=" are skipped, giving two attributes and an
        // end after the last ">". If no closing ">" is found, the tag stays a Start that runs to
        // the end of the text.
        for (size_t i = at + 1; i < m_text.size(); ++i)
        {
            const char c = m_text[i];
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
                ++tag.attributes;
            }
            else if (c == '>')
            {
                tag.end = i + 1;
                if (m_text[i - 1] == '/')
                    tag.kind = TagKind::EmptyElement;
                break;
            }
        }
    }
    m_at = tag.end;
    return true;
}

std::string_view MarkupScanner::NameOf(const Tag& tag) const
{
    size_t end = tag.begin + 1;
    // strchr also finds the terminator of its list, so a zero byte ends a name too.
    while (end < m_text.size() && std::strchr(" \t\r\n/>", m_text[end]) == nullptr)
        ++end;
    return m_text.substr(tag.begin + 1, end - tag.begin - 1);
}

} // namespace Trellick::SDK::Util
