#pragma once

#include <string>

#include "ResponseEntity/EntrySummaryStatus.h"

namespace ResponseEntity {

// The "summary" of a metadata entry: its delivery state.
struct EntrySummary
{
    EntrySummaryStatus status;
    std::string preparing;
    std::string sent;
    std::string error;
    std::string message;

    bool Parse(const tinyxml2::XMLElement* pElement);
    void Reset();
};

} // namespace ResponseEntity
