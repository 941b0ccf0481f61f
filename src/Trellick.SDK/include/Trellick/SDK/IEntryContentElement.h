/*
 * Declares the content node of a metadata entry, which carries no values of its own and groups two
 * children, expiration and clip metadata. They have separate Create and Delete methods, so a
 * caller can ask for one without the other.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEntryContentClipMetadataElement.h"
#include "Trellick/SDK/IEntryContentExpirationElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEntryContentElement = {0x3756F43A, 0xBC94, 0x46FF, {0xB7, 0x65, 0xA9, 0x2E, 0xC1, 0x56, 0xAF, 0x73}};

// The content of a metadata entry: its expiration and its clip metadata.
struct IEntryContentElement : public IDataElement
{
    virtual IEntryContentExpirationElement* GetExpiration() = 0;
    virtual HRESULT CreateExpiration(IEntryContentExpirationElement** ppOut) = 0;
    virtual HRESULT DeleteExpiration() = 0;
    virtual IEntryContentClipMetadataElement* GetClipMetadata() = 0;
    virtual HRESULT CreateClipMetadata(IEntryContentClipMetadataElement** ppOut) = 0;
    virtual HRESULT DeleteClipMetadata() = 0;
};

} // namespace Trellick::SDK
