/*
 * Describes the picture by frame position, format and size; the image data itself is not reachable
 * through these methods.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IThumbnailElement = {0x880FFB50, 0x9422, 0x4561, {0xBD, 0x6F, 0x66, 0x51, 0x74, 0xC9, 0xBE, 0x11}};

// The thumbnail picture of a clip.
struct IThumbnailElement : public IDataElement
{
    // A 64-bit number, while width and height are ints; keep it in a long long to avoid cutting it
    // short.
    virtual long long GetFrameOffset() = 0;
    virtual HRESULT SetFrameOffset(long long value) = 0;
    virtual const char* GetThumbnailFormat() = 0;
    virtual HRESULT SetThumbnailFormat(const char* value) = 0;
    virtual int GetWidth() = 0;
    virtual HRESULT SetWidth(int value) = 0;
    virtual int GetHeight() = 0;
    virtual HRESULT SetHeight(int value) = 0;
};

} // namespace Trellick::SDK
