/*
 * Models one Atom entry of the shot feed, with plain values beside child elements that are created
 * and deleted one by one. Readers get such entries in a list or, through IShotEntryVisitor, one at
 * a time; in the second case a reader that keeps an entry must take a reference.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEntryCategoryElement.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IShotEntryElement = {0x0E455257, 0xB14B, 0x4BBE, {0xBE, 0xE3, 0xC0, 0x31, 0x99, 0x83, 0x85, 0xAF}};

// One shot of the shot feed; the title carries the shot's number.
struct IShotEntryElement : public IDataElement
{
    // The shot's number arrives as text, so a caller that needs it as an int converts it.
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    virtual IEntryLinkElement* GetLink() = 0;
    virtual HRESULT CreateLink(IEntryLinkElement** ppOut) = 0;
    virtual HRESULT DeleteLink() = 0;
    // The icon has the same type as the link but is a separate child: creating or deleting one
    // goes through its own methods.
    virtual IEntryLinkElement* GetIcon() = 0;
    virtual HRESULT CreateIcon(IEntryLinkElement** ppOut) = 0;
    virtual HRESULT DeleteIcon() = 0;
    virtual const char* GetID() = 0;
    virtual HRESULT SetID(const char* value) = 0;
    virtual const DateTimeOffset* GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual const DateTimeOffset* GetPublished() = 0;
    virtual HRESULT SetPublished(const DateTimeOffset& value) = 0;
    virtual IUserElement* GetAuthor() = 0;
    virtual HRESULT CreateAuthor(IUserElement** ppOut) = 0;
    virtual HRESULT DeleteAuthor() = 0;
    virtual IEntryCategoryElement* GetCategory() = 0;
    virtual HRESULT CreateCategory(IEntryCategoryElement** ppOut) = 0;
    virtual HRESULT DeleteCategory() = 0;
    // Content here is an IClipContentElement, not the IEntryContentElement that a metadata entry
    // holds.
    virtual IClipContentElement* GetContent() = 0;
    virtual HRESULT CreateContent(IClipContentElement** ppOut) = 0;
    virtual HRESULT DeleteContent() = 0;
};

} // namespace Trellick::SDK
