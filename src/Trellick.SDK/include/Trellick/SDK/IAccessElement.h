/*
 * Declares the access record as an abstract interface of four texts, each with a getter and a
 * setter that reports through an HRESULT.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IAccessElement = {0x1D15CEC3, 0xC4D3, 0x46F1, {0x92, 0xD4, 0xF4, 0xE4, 0x2E, 0xCA, 0x60, 0x0B}};

// Who created and last changed a clip's metadata, and when.
struct IAccessElement : public IDataElement
{
    virtual const char* GetCreator() = 0;
    virtual HRESULT SetCreator(const char* value) = 0;
    // Dates are plain text here, unlike the DateTimeOffset of a clip entry, so a caller that
    // compares them has to parse them first.
    virtual const char* GetCreationDate() = 0;
    virtual HRESULT SetCreationDate(const char* value) = 0;
    virtual const char* GetLastUpdatePerson() = 0;
    virtual HRESULT SetLastUpdatePerson(const char* value) = 0;
    virtual const char* GetLastUpdateDate() = 0;
    virtual HRESULT SetLastUpdateDate(const char* value) = 0;
};

} // namespace Trellick::SDK
