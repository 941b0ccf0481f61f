#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/MetadataSpecType.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipVersionElement = {0x59C96C3F, 0x0E1D, 0x4C1C, {0x9F, 0xAC, 0x1B, 0x2E, 0x9C, 0xF3, 0x0A, 0xB7}};

// The namespace of a clip-metadata document and the schema variant and version read from it.
struct IClipVersionElement : public IDataElement
{
    virtual MetadataSpecType GetMetadataSpecType() = 0;
    virtual HRESULT SetMetadataSpecType(MetadataSpecType value) = 0;
    virtual const char* GetURN() = 0;
    virtual HRESULT SetURN(const char* value) = 0;
    virtual const char* GetVersion() = 0;
    virtual HRESULT SetVersion(const char* value) = 0;
};

} // namespace Trellick::SDK
