/*
 * Reads a person's name and URI from child texts and writes them back as an "author" element.
 * Parse does not look at the element's own name, so it serves contributors as well as authors.
 */
#include "ResponseEntity/User.h"

#include <cstring>

#include <tinyxml2.h>

#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

bool User::Parse(const tinyxml2::XMLElement* pPerson)
{
    name.clear();
    uri.clear();
    for (const tinyxml2::XMLElement* pChild = pPerson->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        if (std::strcmp(pChild->Value(), "name") == 0)
            ReadText(pChild, name);
        else if (std::strcmp(pChild->Value(), "uri") == 0)
            ReadText(pChild, uri);
    }
    return true;
}

bool User::Save(tinyxml2::XMLElement* pParent) const
{
    tinyxml2::XMLDocument* pDocument = pParent->GetDocument();
    tinyxml2::XMLElement* pAuthor = pDocument->NewElement("author");
    // InsertEndChild returns the added child as a plain node, so ToElement is needed before the
    // text can be set.
    if (!name.empty())
        pAuthor->InsertEndChild(pDocument->NewElement("name"))->ToElement()->SetText(name.c_str());
    if (!uri.empty())
        pAuthor->InsertEndChild(pDocument->NewElement("uri"))->ToElement()->SetText(uri.c_str());
    // Added even when both texts are empty, as an "author" without children.
    pParent->InsertEndChild(pAuthor);
    return true;
}

} // namespace ResponseEntity
