/*
 * Converts an account member between an Atom entry and a record, leaving the vCard inside
 * "content" to VCard. Parse clears the record and then takes the children in whatever order they
 * come. Save writes them in a fixed order and checks each required value just before writing it.
 */
#include "ResponseEntity/UserEntry.h"

#include <cstring>

#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

namespace {

// Checks each field's range alone, not the calendar: day 31 passes in any month, while year 0 and
// second 60 do not. The offset is not looked at.
bool IsValidDate(const Trellick::SDK::DateTimeOffset& date)
{
    return date.year > 0 && date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31 &&
           date.hour >= 0 && date.hour <= 23 && date.minute >= 0 && date.minute <= 59 && date.second >= 0 &&
           date.second <= 59;
}

void AppendText(tinyxml2::XMLElement* pParent, const char* name, const std::string& text)
{
    tinyxml2::XMLElement* pElement = pParent->GetDocument()->NewElement(name);
    pElement->SetText(text.c_str());
    pParent->InsertEndChild(pElement);
}

} // namespace

UserEntry::UserEntry(const tinyxml2::XMLElement* pEntry)
{
    // The result of Parse is dropped here, so a caller who must know whether the element was
    // accepted has to call Parse itself. A null element gives an empty record.
    if (pEntry != nullptr)
        Parse(pEntry);
}

bool UserEntry::Parse(const tinyxml2::XMLElement* pEntry)
{
    title.clear();
    id.clear();
    links.clear();
    author = User();
    updated = Trellick::SDK::DateTimeOffset();
    // VCard::Parse does not clear its fields, so they have to be emptied here.
    content.Reset();

    if (std::strcmp(pEntry->Value(), "entry") != 0 || pEntry->FirstChildElement() == nullptr)
        return false;

    for (const tinyxml2::XMLElement* pChild = pEntry->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* name = pChild->Value();
        if (std::strcmp(name, "title") == 0)
        {
            ReadText(pChild, title);
        }
        else if (std::strcmp(name, "id") == 0)
        {
            ReadText(pChild, id);
        }
        else if (std::strcmp(name, "link") == 0)
        {
            EntryLink link;
            link.Parse(pChild);
            links.push_back(link);
        }
        else if (std::strcmp(name, "author") == 0)
        {
            author.Parse(pChild);
        }
        else if (std::strcmp(name, "updated") == 0)
        {
            // A text that is no date leaves the date as it was.
            std::string text;
            Trellick::SDK::DateTimeOffset date;
            if (ReadText(pChild, text) && Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), date, "T", true))
                updated = date;
        }
        else if (std::strcmp(name, "content") == 0)
        {
            if (!content.Parse(pChild))
            {
                // Only the vCard is emptied; the title, links and other fields read so far keep
                // their values.
                content.Reset();
                return false;
            }
        }
    }
    return true;
}

// A false result can leave pEntry partly filled: with a title but no id, "title" has already been
// appended. The caller has to discard the element then.
bool UserEntry::Save(tinyxml2::XMLElement* pEntry) const
{
    if (title.empty())
        return false;
    AppendText(pEntry, "title", title);
    if (id.empty())
        return false;
    AppendText(pEntry, "id", id);
    author.Save(pEntry);
    if (!IsValidDate(updated))
        return false;
    AppendText(pEntry, "updated", Trellick::SDK::Util::ToDateTimeString(updated));

    // The content is built unattached and linked only after it is complete, so pEntry never holds
    // half a vCard.
    tinyxml2::XMLElement* pContent = pEntry->GetDocument()->NewElement("content");
    if (!content.Save(pContent))
    {
        // An unlinked element still belongs to the document; this frees it and its children now,
        // not when the document goes.
        pEntry->GetDocument()->DeleteNode(pContent);
        return false;
    }
    pEntry->InsertEndChild(pContent);
    return true;
}

} // namespace ResponseEntity
