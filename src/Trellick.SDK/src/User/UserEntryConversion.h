#pragma once

#include "ResponseEntity/UserEntry.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IUserVCardElement.h"

namespace Trellick::SDK {

// Carries user values between the wire records and the element tree.
class UserEntryConversion
{
public:
    // Appends a new user entry element filled from entry to pList; the vCard
    // child is made only when the entry has a formatted name.
    static void Append(IDataElementList* pList, const ResponseEntity::UserEntry& entry);
    // The vCard's values as a record; the company is left out.
    static void ToRecord(IUserVCardElement* pVCard, ResponseEntity::VCard& card);
};

} // namespace Trellick::SDK
