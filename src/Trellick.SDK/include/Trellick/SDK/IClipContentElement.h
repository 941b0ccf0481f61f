#pragma once

#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipContentElement = {0x1FB3E149, 0xDAFF, 0x4B4A, {0xA9, 0x76, 0x00, 0x01, 0x51, 0x13, 0xEE, 0x00}};

// The content of a feed entry: the clip-metadata document as received and the
// tree read from it.
struct IClipContentElement : public IDataElement
{
    virtual const char* GetContentXml() = 0;
    virtual HRESULT SetContentXml(const char* xml) = 0;
    virtual IClipElement* GetClip() = 0;
};

} // namespace Trellick::SDK
