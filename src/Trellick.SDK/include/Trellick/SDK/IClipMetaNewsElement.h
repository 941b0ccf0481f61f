/*
 * Declares the news details as three texts, each read through a getter and written through a
 * setter returning an HRESULT.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipMetaNewsElement = {0x4FF9B15B, 0x699F, 0x48E5, {0x88, 0x1E, 0x37, 0x76, 0x3E, 0xE3, 0xC3, 0x42}};

// The news item of a metadata entry.
struct IClipMetaNewsElement : public IDataElement
{
    virtual const char* GetReporter() = 0;
    virtual HRESULT SetReporter(const char* value) = 0;
    virtual const char* GetPurpose() = 0;
    virtual HRESULT SetPurpose(const char* value) = 0;
    // Returns a single text despite the plural name, not a list.
    virtual const char* GetObjects() = 0;
    virtual HRESULT SetObject(const char* value) = 0;
};

} // namespace Trellick::SDK
