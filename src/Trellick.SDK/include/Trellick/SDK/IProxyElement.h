/*
 * Joins the overall proxy format with one child element for video and a list for audio.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IProxyVideoElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IProxyElement = {0xDE94DEEA, 0x6690, 0x4E09, {0xB4, 0xE4, 0x83, 0xD6, 0xD9, 0xB2, 0x90, 0x6C}};

// The format of a clip's proxy rendition.
struct IProxyElement : public IDataElement
{
    virtual const char* GetProxyFormat() = 0;
    virtual HRESULT SetProxyFormat(const char* value) = 0;
    virtual IProxyVideoElement* GetProxyVideo() = 0;
    virtual HRESULT CreateProxyVideo(IProxyVideoElement** ppOut) = 0;
    virtual HRESULT DeleteProxyVideo() = 0;
    // Audio is a list because a proxy may have several tracks; each is an IProxyAudioElement,
    // whereas video has a single element.
    virtual IDataElementList* GetProxyAudioList() = 0;
};

} // namespace Trellick::SDK
