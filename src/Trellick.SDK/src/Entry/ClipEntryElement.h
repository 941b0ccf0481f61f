/*
 * Declares the clip entry element, which can be reached both as IDataElement and as
 * IClipEntryElement with one shared reference count. Its links form a list, while author, category
 * and content are single optional children.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// One clip of a shot's clip feed, its content read into a clip-metadata tree.
class ClipEntryElement : public DataElementImpl<IClipEntryElement, IID_IClipEntryElement>
{
public:
    explicit ClipEntryElement(IDataElement* pParent);
    ~ClipEntryElement() override;

    // The text belongs to the entry and stays readable only until the next SetTitle or the end of
    // the entry.
    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    IDataElementList* GetLinkList() override;
    const char* GetID() override;
    HRESULT SetID(const char* value) override;
    DateTimeOffset GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    DateTimeOffset GetPublished() override;
    HRESULT SetPublished(const DateTimeOffset& value) override;
    IUserElement* GetAuthor() override;
    // Accepts a null ppOut, for a caller that only needs the author to exist.
    HRESULT CreateAuthor(IUserElement** ppOut) override;
    HRESULT DeleteAuthor() override;
    IEntryCategoryElement* GetCategory() override;
    HRESULT CreateCategory(IEntryCategoryElement** ppOut) override;
    HRESULT DeleteCategory() override;
    IClipContentElement* GetContent() override;
    HRESULT CreateContent(IClipContentElement** ppOut) override;
    HRESULT DeleteContent() override;

private:
    TextValue m_title;
    // Set in the constructor and released only in the destructor, so GetLinkList does not return
    // null during the entry's life.
    ComPtr<IDataElementList> m_linkList;
    TextValue m_id;
    DateTimeOffset m_updated;
    DateTimeOffset m_published;
    // This and the next two stay empty until their Create method is called.
    ChildElement<IUserElement> m_author;
    ChildElement<IEntryCategoryElement> m_category;
    ChildElement<IClipContentElement> m_content;
};

} // namespace Trellick::SDK
