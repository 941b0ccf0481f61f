/*
 * Converts a vCard between a record and nested XHTML divs, where the class attribute of a div
 * tells which field it holds. Parse looks for "vcard" divs directly under the content and reads
 * the divs inside, with helpers for the nested name, the note pairs and the time zone. Save builds
 * the same nesting. The time zone is kept in minutes and written as signed hours and minutes.
 */
#include "ResponseEntity/VCard.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"
#include "Split.h"

namespace ResponseEntity {

namespace {

// The class of a div, or null for another element and for a div without class.
const char* DivClass(const tinyxml2::XMLElement* pElement)
{
    if (std::strcmp(pElement->Value(), "div") != 0)
        return nullptr;
    return pElement->Attribute("class");
}

// The element's text, or the empty text when it has none.
std::string TextOf(const tinyxml2::XMLElement* pElement)
{
    std::string text;
    ReadText(pElement, text);
    return text;
}

// A number with optional blanks and sign in front; false when there are no digits.
bool ReadNumber(const std::string& text, long long& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    value = std::strtoll(start, &end, 10);
    // Text after the digits is accepted: "30 x" reads as 30.
    return end != start && errno == 0;
}

// With an empty text the div stays without children, which is how the containers are made; the
// returned div is the parent for the nested ones.
tinyxml2::XMLElement* AppendDiv(tinyxml2::XMLElement* pParent, const char* divClass, const std::string& text)
{
    tinyxml2::XMLElement* pDiv = pParent->GetDocument()->NewElement("div");
    pDiv->SetAttribute("class", divClass);
    if (!text.empty())
        pDiv->SetText(text.c_str());
    pParent->InsertEndChild(pDiv);
    return pDiv;
}

} // namespace

// Does not reset the record: a field whose div is missing keeps its earlier value, so call Reset
// first when reusing one. Content of the right type but without a vCard still gives true.
bool VCard::Parse(const tinyxml2::XMLElement* pContent)
{
    const char* type = pContent->Attribute("type");
    if (std::strcmp(pContent->Value(), "content") != 0 || type == nullptr || std::strcmp(type, "xhtml") != 0)
        return false;

    for (const tinyxml2::XMLElement* pCard = pContent->FirstChildElement(); pCard != nullptr;
         pCard = pCard->NextSiblingElement())
    {
        const char* cardClass = DivClass(pCard);
        // Other elements are passed over. If there are several vCards, all are read into the same
        // fields.
        if (cardClass == nullptr || std::strcmp(cardClass, "vcard") != 0)
            continue;
        for (const tinyxml2::XMLElement* pDiv = pCard->FirstChildElement(); pDiv != nullptr;
             pDiv = pDiv->NextSiblingElement())
        {
            const char* divClass = DivClass(pDiv);
            if (divClass == nullptr)
                continue;
            // As a std::string the class is compared by its characters; == on the bare pointers
            // would compare addresses. The whole attribute must match, so a div with two classes
            // is not recognized.
            const std::string name = divClass;
            if (name == "fn")
                formattedName = TextOf(pDiv);
            else if (name == "org")
                organization = TextOf(pDiv);
            else if (name == "title")
                title = TextOf(pDiv);
            else if (name == "email")
                email = TextOf(pDiv);
            else if (name == "lang")
                language = TextOf(pDiv);
            else if (name == "n")
                ParseName(pDiv);
            else if (name == "role")
                roles = Trellick::SDK::Util::Split(TextOf(pDiv), " ,");
            else if (name == "note")
                notes = GetNote(TextOf(pDiv));
            else if (name == "tz")
                timeZone = ToTimeZone(TextOf(pDiv));
        }
    }
    return true;
}

bool VCard::ParseName(const tinyxml2::XMLElement* pName)
{
    // The name parts sit one level deeper, inside the "n" div, so the loop in Parse does not see
    // them.
    for (const tinyxml2::XMLElement* pDiv = pName->FirstChildElement(); pDiv != nullptr;
         pDiv = pDiv->NextSiblingElement())
    {
        const char* divClass = DivClass(pDiv);
        if (divClass == nullptr)
            continue;
        if (std::strcmp(divClass, "family-name") == 0)
            familyName = TextOf(pDiv);
        else if (std::strcmp(divClass, "given-name") == 0)
            givenName = TextOf(pDiv);
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> VCard::GetNote(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> items;
    for (const std::string& piece : Trellick::SDK::Util::Split(text, "; "))
    {
        const std::vector<std::string> parts = Trellick::SDK::Util::Split(piece, "= ");
        // A piece that does not split into exactly two parts is dropped. The others keep their
        // order, and a repeated key stays as a second pair.
        if (parts.size() == 2)
            items.emplace_back(parts[0], parts[1]);
    }
    return items;
}

// Gives the offset in minutes: "+05:30" is 5 * 60 + 30 = 330. A text that cannot be read gives 0,
// which the caller cannot tell from a real zero offset.
int VCard::ToTimeZone(const std::string& text)
{
    const std::string::size_type colon = text.find(':');
    if (colon == std::string::npos)
        return 0;
    const std::string hoursText = text.substr(0, colon);
    long long hours = 0;
    long long minutes = 0;
    if (!ReadNumber(hoursText, hours) || !ReadNumber(text.substr(colon + 1), minutes))
        return 0;
    // Beyond a day either way the text is no time zone; this also keeps the sum in range.
    if (hours < -24 || hours > 24 || minutes < -59 || minutes > 59)
        return 0;
    // The hours lose their sign before the minutes are added, so that both count in the same
    // direction: "-01:30" is 60 + 30 = 90, then -90.
    const long long total = std::llabs(hours) * 60 + minutes;
    // The sign is looked up in the text because the number cannot carry it for "-00:30", where
    // hours is 0; the result is -30.
    return static_cast<int>(hoursText.find('-') != std::string::npos ? -total : total);
}

void VCard::Reset()
{
    formattedName.clear();
    familyName.clear();
    givenName.clear();
    organization.clear();
    roles.clear();
    title.clear();
    email.clear();
    notes.clear();
    timeZone = 0;
    language.clear();
}

// The type attribute set here is what Parse demands. The outer div is appended before the name is
// checked, so false leaves pContent changed, and UserEntry::Save deletes the element in that case.
bool VCard::Save(tinyxml2::XMLElement* pContent) const
{
    pContent->SetAttribute("type", "xhtml");
    tinyxml2::XMLElement* pCard = AppendDiv(pContent, "vcard", std::string());
    if (formattedName.empty())
        return false;

    AppendDiv(pCard, "fn", formattedName);
    tinyxml2::XMLElement* pName = AppendDiv(pCard, "n", std::string());
    if (!familyName.empty())
        AppendDiv(pName, "family-name", familyName);
    if (!givenName.empty())
        AppendDiv(pName, "given-name", givenName);

    std::string roleText;
    for (const std::string& role : roles)
    {
        // Testing the joined text, not the position, keeps a comma from standing in front: "a" and
        // "b" give "a,b".
        if (!roleText.empty())
            roleText += ",";
        roleText += role;
    }
    // Role, note, time zone and language are written even when empty or zero, unlike title and
    // email.
    AppendDiv(pCard, "role", roleText);
    if (!title.empty())
        AppendDiv(pCard, "title", title);
    if (!email.empty())
        AppendDiv(pCard, "email", email);

    std::string noteText;
    // Pairs are joined as "key=value" with ";" between them, and the texts go in without escaping.
    for (size_t i = 0; i < notes.size(); ++i)
        noteText += (i > 0 ? ";" : "") + notes[i].first + "=" + notes[i].second;
    AppendDiv(pCard, "note", noteText);

    // Split like this, -90 becomes "-01:30", which ToTimeZone turns back into -90. Widening first
    // keeps the absolute value in range even for the smallest int.
    const long long offset = std::llabs(static_cast<long long>(timeZone));
    char zone[48];
    std::snprintf(zone, sizeof(zone), "%c%02lld:%02lld", timeZone < 0 ? '-' : '+', offset / 60, offset % 60);
    AppendDiv(pCard, "tz", zone);
    AppendDiv(pCard, "lang", language);
    return true;
}

} // namespace ResponseEntity
