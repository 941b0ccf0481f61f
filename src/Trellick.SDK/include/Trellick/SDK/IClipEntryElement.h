/*
 * Declares a feed entry that wraps a clip with its title, ID, dates, author, category and links.
 * The clip's own data lies two steps down: GetContent gives the content element, and its GetClip
 * gives the metadata tree. Author, category and content are child elements with Create and Delete
 * methods.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IEntryCategoryElement.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipEntryElement = {0xA3E4F795, 0xFFAE, 0x4894, {0xB2, 0x95, 0x0A, 0x28, 0x2B, 0xA6, 0xC7, 0x30}};

// One clip of a shot's clip feed, its content read into a clip-metadata tree.
struct IClipEntryElement : public IDataElement
{
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    // The entry offers no way to replace the list, so links are handled through the returned
    // object.
    virtual IDataElementList* GetLinkList() = 0;
    virtual const char* GetID() = 0;
    virtual HRESULT SetID(const char* value) = 0;
    // Dates are returned by value, so a missing one shows as all fields zero and not as a null
    // pointer.
    virtual DateTimeOffset GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual DateTimeOffset GetPublished() = 0;
    virtual HRESULT SetPublished(const DateTimeOffset& value) = 0;
    virtual IUserElement* GetAuthor() = 0;
    virtual HRESULT CreateAuthor(IUserElement** ppOut) = 0;
    virtual HRESULT DeleteAuthor() = 0;
    virtual IEntryCategoryElement* GetCategory() = 0;
    virtual HRESULT CreateCategory(IEntryCategoryElement** ppOut) = 0;
    virtual HRESULT DeleteCategory() = 0;
    virtual IClipContentElement* GetContent() = 0;
    virtual HRESULT CreateContent(IClipContentElement** ppOut) = 0;
    virtual HRESULT DeleteContent() = 0;
};

} // namespace Trellick::SDK
