#include "ResponseEntity/ClipContent.h"

#include <cstring>

#include <tinyxml2.h>

namespace ResponseEntity {

bool ClipContent::Parse(const tinyxml2::XMLElement* pElement)
{
    if (std::strcmp(pElement->Name(), "content") != 0)
        return false;
    const tinyxml2::XMLElement* pDocument = pElement->FirstChildElement("ClipMain");
    if (pDocument == nullptr)
        pDocument = pElement->FirstChildElement("QuorMain");
    if (pDocument == nullptr)
        return false;
    // Compact: the indentation of the page is not kept with every entry.
    tinyxml2::XMLPrinter printer(nullptr, true);
    pDocument->Accept(&printer);
    xml = printer.CStr();
    return true;
}

} // namespace ResponseEntity
