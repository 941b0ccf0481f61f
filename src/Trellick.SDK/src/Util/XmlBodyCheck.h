#pragma once

#include <cstddef>
#include <string>

namespace Trellick::SDK::Util {

// Looks at an XML text before it is parsed, so that a hostile or broken body
// costs time in proportion to its size: tinyxml2 compares each attribute of an
// element with every one before it, so that thousands of them on one element
// take seconds, and hundreds of thousands minutes. Refused are a text longer
// than its kind of document can be, and an element with more attributes than
// any document of the service has.
class XmlBodyCheck
{
public:
    enum class Kind
    {
        ServiceDescription,  // the answer to the login, one "service" element
        Entry,               // one entry or record
        Feed,                // one page of a feed
        FeedEntry,           // one entry of a feed page
        ClipDocument,        // a clip-metadata document
    };

    static constexpr int kMaxAttributes = 64;

    static size_t MaxBytes(Kind kind);
    // True when text (length bytes, not necessarily terminated) may be parsed.
    static bool IsAcceptable(const char* text, size_t length, Kind kind);
    // Why text may not be parsed; empty when it may.
    static std::string Refusal(const char* text, size_t length, Kind kind);
    // Why a text of length bytes may not be parsed, by its size alone; empty when it may.
    static std::string SizeRefusal(size_t length, Kind kind);

private:
    // The largest number of attributes on one element, counted in one pass;
    // stops counting once one element has more than kMaxAttributes.
    static int MostAttributes(const char* text, size_t length);
};

} // namespace Trellick::SDK::Util
