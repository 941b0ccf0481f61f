/*
 * Combines three ways of holding data: texts and times by value, single children in ChildElement,
 * and the contributors in a list behind a ComPtr. The children are typed by their interfaces, and
 * the Create methods in the .cpp pick the concrete classes.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IMetadataEntryElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// One metadata entry of the service: a named block of clip metadata.
class MetadataEntryElement : public DataElementImpl<IMetadataEntryElement, IID_IMetadataEntryElement>
{
public:
    explicit MetadataEntryElement(IDataElement* pParent);

    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    IEntryLinkElement* GetLink() override;
    HRESULT CreateLink(IEntryLinkElement** ppOut) override;
    HRESULT DeleteLink() override;
    const char* GetID() override;
    HRESULT SetID(const char* value) override;
    const DateTimeOffset* GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    const DateTimeOffset* GetPublished() override;
    HRESULT SetPublished(const DateTimeOffset& value) override;
    IUserElement* GetAuthor() override;
    HRESULT CreateAuthor(IUserElement** ppOut) override;
    HRESULT DeleteAuthor() override;
    IDataElementList* GetContributorList() override;
    IEntryCategoryElement* GetCategory() override;
    HRESULT CreateCategory(IEntryCategoryElement** ppOut) override;
    HRESULT DeleteCategory() override;
    IEntryContentElement* GetContent() override;
    HRESULT CreateContent(IEntryContentElement** ppOut) override;
    HRESULT DeleteContent() override;
    IEntrySummaryElement* GetSummary() override;
    HRESULT CreateSummary(IEntrySummaryElement** ppOut) override;
    HRESULT DeleteSummary() override;

private:
    TextValue m_title;
    ChildElement<IEntryLinkElement> m_link;
    TextValue m_id;
    // Initialized here so that GetUpdated, which returns its address, points at a defined value
    // even before the first SetUpdated. The same holds for m_published.
    DateTimeOffset m_updated = {};
    DateTimeOffset m_published = {};
    ChildElement<IUserElement> m_author;
    // Set once by the constructor to a UserElementList and not replaced afterwards, which is why
    // it has a getter but no Create or Delete.
    ComPtr<IDataElementList> m_contributorList;
    ChildElement<IEntryCategoryElement> m_category;
    // Left alone by the MetadataRecordCopy functions; MetadataEntryXml reads it for the request.
    ChildElement<IEntryContentElement> m_content;
    // Created by CopyAssignedEntry but not by CopyEntry, and not written into the request.
    ChildElement<IEntrySummaryElement> m_summary;
};

} // namespace Trellick::SDK
