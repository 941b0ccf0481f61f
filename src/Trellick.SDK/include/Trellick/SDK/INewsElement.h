/*
 * Holds three independent texts about the news coverage, each read and written by its own pair of
 * methods.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_INewsElement = {0xB5CBE42E, 0x7C93, 0x43D5, {0xA6, 0xE8, 0xAB, 0xED, 0x1D, 0xF6, 0x28, 0xF5}};

// The news coverage a clip belongs to.
struct INewsElement : public IDataElement
{
    // The reporter is plain text here, not an IUserElement as the author of an entry is.
    virtual const char* GetReporter() = 0;
    virtual HRESULT SetReporter(const char* value) = 0;
    virtual const char* GetPurpose() = 0;
    virtual HRESULT SetPurpose(const char* value) = 0;
    virtual const char* GetObject() = 0;
    virtual HRESULT SetObject(const char* value) = 0;
};

} // namespace Trellick::SDK
