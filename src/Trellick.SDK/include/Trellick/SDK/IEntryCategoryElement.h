/*
 * Declares a node for an entry's category, with scheme, term and options kept as separate texts,
 * so a caller comparing categories has to look at scheme and term itself.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEntryCategoryElement = {0x8E362FE6, 0x5379, 0x40D8, {0x89, 0x0E, 0x89, 0xB2, 0x06, 0x56, 0x09, 0xF8}};

// The category of an Atom entry.
struct IEntryCategoryElement : public IDataElement
{
    virtual const char* GetScheme() = 0;
    virtual HRESULT SetScheme(const char* value) = 0;
    virtual const char* GetTerm() = 0;
    virtual HRESULT SetTerm(const char* value) = 0;
    virtual const char* GetOptions() = 0;
    virtual HRESULT SetOptions(const char* value) = 0;
};

} // namespace Trellick::SDK
