/*
 * Declares the abstract interface of an audio essence: format, channel, sampling rate and bit
 * depth are plain values, while the codec and the index are child elements with their own Get,
 * Create and Delete methods.
 */
#pragma once

#include "Trellick/SDK/ICodecElement.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IIndexElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IAudioElement = {0xEB882F0E, 0x1988, 0x4A09, {0xA9, 0xC1, 0x8A, 0x8A, 0x62, 0x2D, 0x29, 0x29}};

// One audio essence of a clip; lives in the clip's audio list.
struct IAudioElement : public IDataElement
{
    virtual const char* GetAudioFormat() = 0;
    virtual HRESULT SetAudioFormat(const char* value) = 0;
    virtual ICodecElement* GetCodec() = 0;
    // The new element comes back through ppOut because the return value carries the HRESULT; test
    // that before using the pointer.
    virtual HRESULT CreateCodec(ICodecElement** ppOut) = 0;
    virtual HRESULT DeleteCodec() = 0;
    virtual int GetChannel() = 0;
    virtual HRESULT SetChannel(int value) = 0;
    virtual int GetSamplingRate() = 0;
    virtual HRESULT SetSamplingRate(int value) = 0;
    virtual int GetBitsPerSample() = 0;
    virtual HRESULT SetBitsPerSample(int value) = 0;
    virtual IIndexElement* GetAudioIndex() = 0;
    virtual HRESULT CreateAudioIndex(IIndexElement** ppOut) = 0;
    virtual HRESULT DeleteAudioIndex() = 0;
};

} // namespace Trellick::SDK
