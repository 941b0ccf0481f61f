#pragma once

#include "Element/ElementListOf.h"
#include "MetadataEntry/MetadataFeedElement.h"

namespace Trellick::SDK {

// The metadata feeds that a metadata listing reads.
class MetadataFeedEntryElementList : public ElementListOf<MetadataFeedElement>
{
public:
    explicit MetadataFeedEntryElementList(IDataElement* pParent)
        : ElementListOf("MetadataFeedEntryElementList", DataElementType::MetadataFeedEntryList, pParent)
    {
    }
};

} // namespace Trellick::SDK
