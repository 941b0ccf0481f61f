/*
 * Represents an Atom feed as its header values plus the list of its entries. The author is a child
 * element to create and delete, while links and entries are changed through their lists.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK {

// Identifies the interface when a caller asks for it by GUID, so the value has to stay as it is
// while callers use it.
inline constexpr GUID IID_IMetadataFeedElement = {0x3806B187, 0xD4C1, 0x4019, {0x9E, 0xC8, 0x6F, 0x3F, 0xB3, 0x15, 0xF5, 0xBE}};

// A group of metadata entries with the values of the Atom feed they came in.
struct IMetadataFeedElement : public IDataElement
{
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    virtual IDataElementList* GetLinkList() = 0;
    virtual IUserElement* GetAuthor() = 0;
    virtual HRESULT CreateAuthor(IUserElement** ppOut) = 0;
    virtual HRESULT DeleteAuthor() = 0;
    virtual const DateTimeOffset* GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual const char* GetID() = 0;
    virtual HRESULT SetID(const char* value) = 0;
    // Items come through the general list interface, not typed as IMetadataEntryElement.
    virtual IDataElementList* GetEntryList() = 0;
};

} // namespace Trellick::SDK
