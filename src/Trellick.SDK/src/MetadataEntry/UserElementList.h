#pragma once

#include "Element/ElementListOf.h"
#include "Entry/UserElement.h"

namespace Trellick::SDK {

// The contributors of a metadata entry.
class UserElementList : public ElementListOf<UserElement>
{
public:
    explicit UserElementList(IDataElement* pParent)
        : ElementListOf("UserElementList", DataElementType::UserList, pParent)
    {
    }
};

} // namespace Trellick::SDK
