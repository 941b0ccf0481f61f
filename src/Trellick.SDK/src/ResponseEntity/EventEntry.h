#pragma once

#include <string>

#include "Trellick/SDK/DateTimeOffset.h"

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// One event of the event list.
struct EventEntry
{
    std::string programId;
    std::string programName;
    std::string targetItemProgramId;
    std::string targetItemProgramName;
    std::string coverageId;
    std::string coverageName;
    std::string targetItemCoverageId;
    std::string targetItemCoverageName;
    Trellick::SDK::DateTimeOffset startDate;
    Trellick::SDK::DateTimeOffset endDate;
    std::string media;
    std::string data1;
    std::string data2;

    void Reset();
    // Reads an "entry" whose "Events" child holds the fields; false for
    // another element, and for an entry without fields.
    bool Parse(const tinyxml2::XMLElement* pEntry);
    // Appends the fields to pParent: the texts that are not empty, both dates always.
    bool Save(tinyxml2::XMLElement* pParent) const;
};

} // namespace ResponseEntity
