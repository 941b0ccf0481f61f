/*
 * Declares the contract that turns clip-metadata documents into element trees, along with the
 * class id of an XML implementation.
 */
#pragma once

#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipSerializer = {0xF4D4B7A0, 0x538B, 0x4EE4, {0xA6, 0xFD, 0x2B, 0x4A, 0xB1, 0xD0, 0xA7, 0xA0}};
inline constexpr GUID CLSID_XmlClipSerializer = {0x037A11C5, 0x6CF3, 0x4086, {0xBA, 0x04, 0x02, 0x8E, 0x5F, 0x4A, 0xA3, 0x4F}};

// Reads clip-metadata documents into clip element trees (and would write them).
struct IClipSerializer : public IUnknown
{
    virtual HRESULT Serialize(IClipElement* pClip, const char* path) = 0;
    virtual HRESULT Serialize(IClipElement* pClip, char* buffer, int size, int* pNeeded) = 0;
    // fromFile decides how pathOrText is taken: true means a file path, false the document text
    // itself. The tree comes back through ppOut.
    virtual HRESULT Deserialize(bool fromFile, const char* pathOrText, IClipElement** ppOut, IDataElement* pParent) = 0;
};

} // namespace Trellick::SDK
