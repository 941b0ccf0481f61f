/*
 * Manages the two children of an entry's content, each in its own ChildElement slot. Both are
 * created with this element passed along and under the ShotEntry rule, and either can exist
 * without the other.
 */
#include "MetadataEntry/EntryContentElement.h"

#include "MetadataEntry/EntryContentClipMetadataElement.h"
#include "MetadataEntry/EntryContentExpirationElement.h"

namespace Trellick::SDK {

EntryContentElement::EntryContentElement(IDataElement* pParent)
    : DataElementImpl("EntryContentElement", DataElementType::EntryContent, pParent)
{
}

IEntryContentExpirationElement* EntryContentElement::GetExpiration()
{
    return m_expiration.Get();
}

HRESULT EntryContentElement::CreateExpiration(IEntryContentExpirationElement** ppOut)
{
    return m_expiration.Create<EntryContentExpirationElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT EntryContentElement::DeleteExpiration()
{
    return m_expiration.Delete();
}

IEntryContentClipMetadataElement* EntryContentElement::GetClipMetadata()
{
    return m_clipMetadata.Get();
}

HRESULT EntryContentElement::CreateClipMetadata(IEntryContentClipMetadataElement** ppOut)
{
    // The new block starts with its flags false; its own children are separate create calls on the
    // interface returned here.
    return m_clipMetadata.Create<EntryContentClipMetadataElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT EntryContentElement::DeleteClipMetadata()
{
    return m_clipMetadata.Delete();
}

} // namespace Trellick::SDK
