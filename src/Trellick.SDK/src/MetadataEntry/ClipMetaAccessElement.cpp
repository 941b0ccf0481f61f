/*
 * Stores the creator as one text; both accessors go straight to a TextValue, and the setter
 * returns its result unchanged.
 */
#include "MetadataEntry/ClipMetaAccessElement.h"

namespace Trellick::SDK {

ClipMetaAccessElement::ClipMetaAccessElement(IDataElement* pParent)
    : DataElementImpl("ClipMetaAccessElement", DataElementType::ClipMetaAccess, pParent)
{
}

const char* ClipMetaAccessElement::GetCreator()
{
    return m_creator.Get();
}

HRESULT ClipMetaAccessElement::SetCreator(const char* value)
{
    return m_creator.Set(value);
}

} // namespace Trellick::SDK
