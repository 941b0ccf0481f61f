#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The clip-metadata document that an entry's "content" carries, as text.
struct ClipContent
{
    std::string xml;

    // Prints the content's "ClipMain" (else "QuorMain") child with its subtree
    // into xml. False, leaving xml as it was, when the element is no "content"
    // or holds neither.
    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
