/*
 * Represents a page of devices in the shape of an Atom feed: header values, an author, a list of
 * links and a list of device entries, with one optional content element beside them.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IDeviceContentElement.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IUserDeviceElement = {0x2730BB16, 0x51DA, 0x4542, {0x80, 0x91, 0xAE, 0xC6, 0x36, 0x29, 0x40, 0x8B}};

// One page of a member's camcorder list.
struct IUserDeviceElement : public IDataElement
{
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    virtual IDataElementList* GetLinkList() = 0;
    virtual IUserElement* GetAuthor() = 0;
    virtual HRESULT CreateAuthor(IUserElement** ppOut) = 0;
    virtual HRESULT DeleteAuthor() = 0;
    // Returned as a pointer, so check for null before reading the time.
    virtual const DateTimeOffset* GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual const char* GetID() = 0;
    virtual HRESULT SetID(const char* value) = 0;
    // The entries are reached and changed through this list; the content element below belongs to
    // the page, not to an entry of the list.
    virtual IDataElementList* GetDeviceEntryList() = 0;
    virtual IDeviceContentElement* GetContent() = 0;
    virtual HRESULT CreateContent(IDeviceContentElement** ppOut) = 0;
    virtual HRESULT DeleteContent() = 0;
};

} // namespace Trellick::SDK
