/*
 * Reads an event from an "entry" element and writes it back as child elements. Two tables pair
 * element names with string members, so Parse and Save use the same names and the same members for
 * every text field. The dates stand outside the tables because they need conversion, with a blank
 * between date and time in both directions. Save writes straight into the parent it is given,
 * without the "entry" and "Events" elements that Parse requires around the fields.
 */
#include "ResponseEntity/EventEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

namespace {

// The pointer to member lets one loop reach the matching string in whichever EventEntry it is
// given.
struct TextField
{
    const char* element;
    std::string EventEntry::*field;
};

// The identifier and name texts, in the order they are written.
const TextField Names[] = {
    {"program_id", &EventEntry::programId},
    {"program_name", &EventEntry::programName},
    {"target_item_program_id", &EventEntry::targetItemProgramId},
    {"target_item_program_name", &EventEntry::targetItemProgramName},
    {"coverage_id", &EventEntry::coverageId},
    {"coverage_name", &EventEntry::coverageName},
    {"target_item_coverage_id", &EventEntry::targetItemCoverageId},
    {"target_item_coverage_name", &EventEntry::targetItemCoverageName},
};

// The texts written after the dates.
const TextField Extras[] = {
    {"media", &EventEntry::media},
    {"data1", &EventEntry::data1},
    {"data2", &EventEntry::data2},
};

// "YYYY-MM-DD hh:mm:ss", with "+hh:mm" or "-hh:mm" when the offset is not 0.
std::string EventDateText(const Trellick::SDK::DateTimeOffset& date)
{
    // Six ints of full width and five separators need at most 71 characters, so even odd field
    // values leave room for the offset.
    char text[128];
    int length = std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month,
                               date.day, date.hour, date.minute, date.second);
    // The offset counts minutes: 330 gives "+05:30" and -90 gives "-01:30". The sign is printed
    // apart from the digits because -30 / 60 is 0, which would lose it.
    if (date.offset != 0 && length > 0 && static_cast<size_t>(length) < sizeof(text))
    {
        const long long offset = std::llabs(static_cast<long long>(date.offset));
        std::snprintf(text + length, sizeof(text) - length, "%c%02lld:%02lld", date.offset < 0 ? '-' : '+',
                      offset / 60, offset % 60);
    }
    return text;
}

// The element has to come from the parent's own document, since tinyxml2 links only nodes of the
// same document; that document then owns it.
void AppendText(tinyxml2::XMLElement* pParent, const char* name, const std::string& text)
{
    tinyxml2::XMLElement* pElement = pParent->GetDocument()->NewElement(name);
    pElement->SetText(text.c_str());
    pParent->InsertEndChild(pElement);
}

// True means that the name was found in the table, whatever ReadText answered, so the caller stops
// looking for it.
bool ReadTextField(const tinyxml2::XMLElement* pElement, EventEntry& entry, const TextField* fields, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (std::strcmp(pElement->Value(), fields[i].element) == 0)
        {
            ReadText(pElement, entry.*fields[i].field);
            return true;
        }
    }
    return false;
}

// Parses into a local, so a text that is no date leaves the caller's value untouched.
void ReadDate(const tinyxml2::XMLElement* pElement, Trellick::SDK::DateTimeOffset& date)
{
    std::string text;
    Trellick::SDK::DateTimeOffset read;
    if (ReadText(pElement, text) && Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), read, " ", false))
        date = read;
}

} // namespace

void EventEntry::Reset()
{
    *this = EventEntry();
}

bool EventEntry::Parse(const tinyxml2::XMLElement* pEntry)
{
    // Resetting before the checks means that a rejected element leaves an empty record, not the
    // values of an earlier one.
    Reset();
    if (std::strcmp(pEntry->Value(), "entry") != 0)
        return false;
    const tinyxml2::XMLElement* pEvents = pEntry->FirstChildElement("Events");
    if (pEvents == nullptr || pEvents->FirstChildElement() == nullptr)
        return false;

    for (const tinyxml2::XMLElement* pChild = pEvents->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        // The second table is tried only when the first has no match. An element that is neither
        // in a table nor a date is skipped.
        if (ReadTextField(pChild, *this, Names, sizeof(Names) / sizeof(Names[0])) ||
            ReadTextField(pChild, *this, Extras, sizeof(Extras) / sizeof(Extras[0])))
            continue;
        if (std::strcmp(pChild->Value(), "start_date") == 0)
            ReadDate(pChild, startDate);
        else if (std::strcmp(pChild->Value(), "end_date") == 0)
            ReadDate(pChild, endDate);
    }
    return true;
}

bool EventEntry::Save(tinyxml2::XMLElement* pParent) const
{
    for (const TextField& name : Names)
    {
        if (!(this->*name.field).empty())
            AppendText(pParent, name.element, this->*name.field);
    }
    AppendText(pParent, "start_date", EventDateText(startDate));
    AppendText(pParent, "end_date", EventDateText(endDate));
    for (const TextField& extra : Extras)
    {
        if (!(this->*extra.field).empty())
            AppendText(pParent, extra.element, this->*extra.field);
    }
    return true;
}

} // namespace ResponseEntity
