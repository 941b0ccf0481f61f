#include "Util/XmlBodyCheck.h"

#include <algorithm>
#include <string_view>

#include "Util/MarkupScanner.h"

namespace Trellick::SDK::Util {

size_t XmlBodyCheck::MaxBytes(Kind kind)
{
    switch (kind)
    {
    case Kind::ServiceDescription: return 64 * 1024;
    case Kind::Entry: return 4 * 1024 * 1024;
    case Kind::ClipDocument: return 4 * 1024 * 1024;
    // A real entry takes a few kilobytes; reading one of megabytes would cost
    // every reader of the page seconds.
    case Kind::FeedEntry: return 1024 * 1024;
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
    std::string refusal = SizeRefusal(length, kind);
    if (!refusal.empty())
        return refusal;
    if (MostAttributes(text, length) > kMaxAttributes)
        return "an element with more than " + std::to_string(kMaxAttributes) + " attributes";
    return std::string();
}

std::string XmlBodyCheck::SizeRefusal(size_t length, Kind kind)
{
    if (length <= MaxBytes(kind))
        return std::string();
    return std::to_string(length) + " bytes, more than the " + std::to_string(MaxBytes(kind)) + " read at most";
}

// In a start tag every "=" outside a quoted value is an attribute.
int XmlBodyCheck::MostAttributes(const char* data, size_t length)
{
    MarkupScanner scanner(std::string_view(data, length));
    MarkupScanner::Tag tag;
    int most = 0;
    while (most <= kMaxAttributes && scanner.Next(tag))
        most = std::max(most, tag.attributes);
    return most;
}

} // namespace Trellick::SDK::Util
