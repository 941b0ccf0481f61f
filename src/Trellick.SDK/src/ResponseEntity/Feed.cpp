/*
 * Sorts the children of a feed's root into the header, the paging numbers and a list of entries.
 * Entries are not interpreted here: only their element pointers are kept, so the document owning
 * them must stay loaded while they are in use. Everything but the document is cleared first, so
 * the same object can parse again.
 */
#include "ResponseEntity/Feed.h"

#include <cstring>
#include <string>

#include "DateTimeText.h"
#include "ResponseEntity/ElementText.h"

namespace ResponseEntity {

bool Feed::Parse(tinyxml2::XMLElement* pRoot)
{
    header.Reset();
    entries.clear();
    totalResults = 0;
    startIndex = 0;
    itemsPerPage = 0;

    for (tinyxml2::XMLElement* pChild = pRoot->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement())
    {
        const char* name = pChild->Value();
        std::string text;
        if (std::strcmp(name, "title") == 0)
        {
            ReadText(pChild, header.title);
        }
        else if (std::strcmp(name, "link") == 0)
        {
            FeedLink link;
            link.Parse(pChild);
            header.links.push_back(link);
        }
        else if (std::strcmp(name, "author") == 0)
        {
            header.author.Parse(pChild);
        }
        else if (std::strcmp(name, "updated") == 0)
        {
            // Without a text the date keeps the default set by the header's Reset.
            if (ReadText(pChild, text))
                Trellick::SDK::Util::ParseDateTimeOffset(text.c_str(), header.updated, "T", true);
        }
        else if (std::strcmp(name, "id") == 0)
        {
            ReadText(pChild, header.id);
        }
        else if (std::strcmp(name, "entry") == 0)
        {
            entries.push_back(pChild);
        }
        else if (std::strcmp(name, "opensearch:totalResults") == 0)
        {
            // When ReadText gives false the number stays at the 0 set above. The prefix is
            // compared as plain text, not resolved as a namespace.
            if (ReadText(pChild, text))
                totalResults = ToInt(text.c_str());
        }
        else if (std::strcmp(name, "opensearch:startIndex") == 0)
        {
            if (ReadText(pChild, text))
                startIndex = ToInt(text.c_str());
        }
        else if (std::strcmp(name, "opensearch:itemsPerPage") == 0)
        {
            if (ReadText(pChild, text))
                itemsPerPage = ToInt(text.c_str());
        }
    }
    return true;
}

} // namespace ResponseEntity
