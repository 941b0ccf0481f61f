#pragma once

#include "ResponseEntity/MetadataFeed.h"
#include "Trellick/SDK/IMetadataEntryElement.h"
#include "Trellick/SDK/IMetadataFeedElement.h"

namespace Trellick::SDK::MetadataRecordCopy {

// What the metadata listing and the single-entry read hand out: the Atom
// values of an entry (link, author, contributors, category), without its
// content and summary.
void CopyEntry(const ResponseEntity::MetadataEntry& record, IMetadataEntryElement* pEntry);
// A feed of the metadata listing: title, links, author name, id, updated and
// the entries as CopyEntry fills them.
void CopyFeed(const ResponseEntity::MetadataFeed& record, IMetadataFeedElement* pFeed);

// What the listing of a user's assigned entries hands out: the Atom values
// of an entry without contributors and content, and its delivery status.
void CopyAssignedEntry(const ResponseEntity::MetadataEntry& record, IMetadataEntryElement* pEntry);
// A feed of the assigned listing: title, links (rel and href), author, id,
// updated and the entries as CopyAssignedEntry fills them.
void CopyAssignedFeed(const ResponseEntity::MetadataFeed& record, IMetadataFeedElement* pFeed);

} // namespace Trellick::SDK::MetadataRecordCopy
