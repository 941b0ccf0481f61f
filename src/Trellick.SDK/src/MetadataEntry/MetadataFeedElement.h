/*
 * Holds the texts and the time by value, the author in a ChildElement and the two lists behind
 * ComPtr. The lists have getters only, so their contents change through the list interface and not
 * through the feed.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IMetadataFeedElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// A group of metadata entries with the values of the Atom feed they came in.
class MetadataFeedElement : public DataElementImpl<IMetadataFeedElement, IID_IMetadataFeedElement>
{
public:
    explicit MetadataFeedElement(IDataElement* pParent);

    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    IDataElementList* GetLinkList() override;
    IUserElement* GetAuthor() override;
    HRESULT CreateAuthor(IUserElement** ppOut) override;
    HRESULT DeleteAuthor() override;
    const DateTimeOffset* GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    const char* GetID() override;
    HRESULT SetID(const char* value) override;
    IDataElementList* GetEntryList() override;

private:
    TextValue m_title;
    // Set by the constructor to an EntryLinkElementList and kept from then on.
    ComPtr<IDataElementList> m_linkList;
    ChildElement<IUserElement> m_author;
    // Initialized so that GetUpdated points at a defined value before the first SetUpdated.
    DateTimeOffset m_updated = {};
    TextValue m_id;
    // Holds a MetadataEntryElementList, whose items are MetadataEntryElement objects.
    ComPtr<IDataElementList> m_entryList;
};

} // namespace Trellick::SDK
