#pragma once

#include "Element/ElementListOf.h"
#include "User/UserNoteItemElement.h"

namespace Trellick::SDK {

// The items of a vCard's note.
class UserNoteItemElementList : public ElementListOf<UserNoteItemElement>
{
public:
    explicit UserNoteItemElementList(IDataElement* pParent) : ElementListOf("UserNoteItemElementList", DataElementType::UserNoteItemList, pParent) {}
};

} // namespace Trellick::SDK
