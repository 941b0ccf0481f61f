/*
 * Declares the element that holds one shot's data behind IShotEntryElement. The title, id and two
 * dates are held by value and changed through setters, while link, icon, author, category and
 * content are child elements that callers create, fetch and delete one by one. Results of changes
 * come back as HRESULT, so a created child is handed out through a pointer parameter.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IShotEntryElement.h"

namespace Trellick::SDK {

// One shot of the shot feed; the title carries the shot's number.
class ShotEntryElement : public DataElementImpl<IShotEntryElement, IID_IShotEntryElement>
{
public:
    explicit ShotEntryElement(IDataElement* pParent);
    ~ShotEntryElement() override;

    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    IEntryLinkElement* GetLink() override;
    HRESULT CreateLink(IEntryLinkElement** ppOut) override;
    HRESULT DeleteLink() override;
    IEntryLinkElement* GetIcon() override;
    HRESULT CreateIcon(IEntryLinkElement** ppOut) override;
    HRESULT DeleteIcon() override;
    const char* GetID() override;
    HRESULT SetID(const char* value) override;
    // The dates come back as pointers, not copies, so a caller should copy one it needs beyond the
    // element's life.
    const DateTimeOffset* GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    const DateTimeOffset* GetPublished() override;
    HRESULT SetPublished(const DateTimeOffset& value) override;
    IUserElement* GetAuthor() override;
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
    // Link and icon share one interface type but have separate holders, so the two are kept apart.
    ChildElement<IEntryLinkElement> m_link;
    ChildElement<IEntryLinkElement> m_icon;
    TextValue m_id;
    DateTimeOffset m_updated;
    DateTimeOffset m_published;
    ChildElement<IUserElement> m_author;
    ChildElement<IEntryCategoryElement> m_category;
    ChildElement<IClipContentElement> m_content;
};

} // namespace Trellick::SDK
