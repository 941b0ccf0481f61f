/*
 * Gives access to the record of one file: its texts pass as C strings, its update time as a
 * DateTimeOffset.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IFileEntryElement = {0xFDE258D9, 0xBE6B, 0x4FCC, {0xB1, 0xC1, 0xC8, 0xBB, 0xF9, 0xE3, 0x3A, 0x7B}};

// One file of a clip as the clip's file feed lists it.
struct IFileEntryElement : public IDataElement
{
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    virtual const char* GetID() = 0;
    virtual HRESULT SetID(const char* value) = 0;
    virtual const char* GetContentType() = 0;
    virtual HRESULT SetContentType(const char* value) = 0;
    // Comes back by value, so a caller has no null to test for a missing time, unlike the pointer
    // that IMetadataEntryElement::GetUpdated returns.
    virtual DateTimeOffset GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual const char* GetContentSrc() = 0;
    virtual HRESULT SetContentSrc(const char* value) = 0;
};

} // namespace Trellick::SDK
