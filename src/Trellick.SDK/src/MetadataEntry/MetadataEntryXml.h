#pragma once

#include <string>

#include "Trellick/SDK/IMetadataEntryElement.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Trellick::SDK::MetadataEntryXml {

// Writes the registration request of pEntry into the empty "entry" element
// pRoot: the entry's title, id, contributors, category and content, with
// author and updated supplied by the caller. A part the entry lacks is written
// with empty texts.
void Write(IMetadataEntryElement* pEntry, const char* author, const std::string& updated, tinyxml2::XMLElement* pRoot);

} // namespace Trellick::SDK::MetadataEntryXml
