#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The vCard of a user entry: an XHTML "vcard" div whose child divs carry the
// values by their class (the hCard manner).
struct VCard
{
    std::string formattedName;
    std::string familyName;
    std::string givenName;
    std::string organization;
    std::vector<std::string> roles;
    std::string title;
    std::string email;
    std::vector<std::pair<std::string, std::string>> notes;
    int timeZone = 0; // minutes east of UTC
    std::string language;

    // Reads a "content" element of type "xhtml" into the fields, which the
    // caller has emptied; false for another element or type.
    bool Parse(const tinyxml2::XMLElement* pContent);
    // Reads the "n" div: family and given name.
    bool ParseName(const tinyxml2::XMLElement* pName);
    // The name=value items of a note text, separated by ";" or blanks.
    static std::vector<std::pair<std::string, std::string>> GetNote(const std::string& text);
    // Minutes east of UTC of a "+hh:mm" or "-hh:mm" text; 0 for another shape.
    static int ToTimeZone(const std::string& text);
    void Reset();
    // Fills the "content" element; false when there is no formatted name.
    bool Save(tinyxml2::XMLElement* pContent) const;
};

} // namespace ResponseEntity
