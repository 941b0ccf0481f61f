#pragma once

#include <cstdint>

namespace Trellick::SDK {

// Schema variant of a clip-metadata document, derived from its namespace.
enum class MetadataSpecType : int32_t
{
    NotRecognised = 0,
    ClipMetadata = 1, // "urn:schemas-Tessmark:Quor:ClipMetadata:v3.1"
    Dorvex = 2,       // "urn:schemas-Tessmark:Quor:ClipMetadata:Dorvex:v1.0"
    Silvane = 3,      // "urn:schemas-Tessmark:Quor:ClipMetadata:Silvane:v2.0"
};

} // namespace Trellick::SDK
