#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The "Status" of a metadata entry's summary.
struct EntrySummaryStatus
{
    std::string progress;
    std::string error;
    std::string message;

    bool Parse(const tinyxml2::XMLElement* pElement);
};

} // namespace ResponseEntity
