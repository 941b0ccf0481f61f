#pragma once

#include "Element/ElementListOf.h"
#include "MetadataEntry/MetadataEntryElement.h"

namespace Trellick::SDK {

// The entries of a metadata feed.
class MetadataEntryElementList : public ElementListOf<MetadataEntryElement>
{
public:
    explicit MetadataEntryElementList(IDataElement* pParent)
        : ElementListOf("MetadataEntryElementList", DataElementType::MetadataEntryList, pParent)
    {
    }
};

} // namespace Trellick::SDK
