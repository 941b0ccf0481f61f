/*
 * Declares the element above an entry's expiration and clip metadata. It holds no values itself,
 * only two child slots typed by interface, each with get, create and delete.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IEntryContentElement.h"

namespace Trellick::SDK {

// The content of a metadata entry: its expiration and its clip metadata.
class EntryContentElement : public DataElementImpl<IEntryContentElement, IID_IEntryContentElement>
{
public:
    explicit EntryContentElement(IDataElement* pParent);

    IEntryContentExpirationElement* GetExpiration() override;
    HRESULT CreateExpiration(IEntryContentExpirationElement** ppOut) override;
    HRESULT DeleteExpiration() override;
    IEntryContentClipMetadataElement* GetClipMetadata() override;
    HRESULT CreateClipMetadata(IEntryContentClipMetadataElement** ppOut) override;
    HRESULT DeleteClipMetadata() override;

private:
    // The slots are independent, so deleting the expiration leaves the clip metadata in place.
    ChildElement<IEntryContentExpirationElement> m_expiration;
    ChildElement<IEntryContentClipMetadataElement> m_clipMetadata;
};

} // namespace Trellick::SDK
