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

} // namespace ResponseEntity
