/*
 * Models one Atom entry that carries clip metadata. Plain values have a getter and a setter, while
 * the link, author, category, content and summary are child elements with their own Create and
 * Delete methods, and contributors form a list.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IEntryCategoryElement.h"
#include "Trellick/SDK/IEntryContentElement.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IEntrySummaryElement.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IMetadataEntryElement = {0x92775932, 0x0E30, 0x4AFC, {0x99, 0xEF, 0x08, 0xD4, 0x06, 0xA3, 0x78, 0x41}};

// One metadata entry of the service: a named block of clip metadata.
struct IMetadataEntryElement : public IDataElement
{
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    // A single link, where the feed element (IMetadataFeedElement) keeps a list of them.
    virtual IEntryLinkElement* GetLink() = 0;
    virtual HRESULT CreateLink(IEntryLinkElement** ppOut) = 0;
    virtual HRESULT DeleteLink() = 0;
    virtual const char* GetID() = 0;
    virtual HRESULT SetID(const char* value) = 0;
    // Both times are read through a pointer but set by reference: the getter's type leaves room
    // for null, while the setter needs a value, so a time cannot be cleared through it.
    virtual const DateTimeOffset* GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual const DateTimeOffset* GetPublished() = 0;
    virtual HRESULT SetPublished(const DateTimeOffset& value) = 0;
    virtual IUserElement* GetAuthor() = 0;
    virtual HRESULT CreateAuthor(IUserElement** ppOut) = 0;
    virtual HRESULT DeleteAuthor() = 0;
    // Contributors can be several, so they are kept in a list; the author is one child element.
    virtual IDataElementList* GetContributorList() = 0;
    virtual IEntryCategoryElement* GetCategory() = 0;
    virtual HRESULT CreateCategory(IEntryCategoryElement** ppOut) = 0;
    virtual HRESULT DeleteCategory() = 0;
    virtual IEntryContentElement* GetContent() = 0;
    virtual HRESULT CreateContent(IEntryContentElement** ppOut) = 0;
    virtual HRESULT DeleteContent() = 0;
    virtual IEntrySummaryElement* GetSummary() = 0;
    virtual HRESULT CreateSummary(IEntrySummaryElement** ppOut) = 0;
    virtual HRESULT DeleteSummary() = 0;
};

} // namespace Trellick::SDK
