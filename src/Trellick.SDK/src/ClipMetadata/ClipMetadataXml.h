#pragma once

#include "Trellick/SDK/IClipMetadata.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace Trellick::SDK {

// The service's "ClipMetadata" element and the clip metadata record.
class ClipMetadataXml
{
public:
    // Appends a "ClipMetadata" element holding the record's present values to pParent.
    static void Write(IClipMetadata* pRecord, tinyxml2::XMLElement* pParent);
    // Reads the document's top-level "ClipMetadata" element, when there is one,
    // into the record. A text that the record refuses leaves its property absent.
    static void Read(const tinyxml2::XMLDocument& document, IClipMetadata* pRecord);
};

} // namespace Trellick::SDK
