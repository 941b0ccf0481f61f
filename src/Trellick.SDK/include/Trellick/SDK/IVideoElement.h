/*
 * Describes a clip's picture stream as an abstract interface: formats, ratios and timecodes are
 * exchanged as text, pixel and line counts and bit depth as int, and the unused offset as a 64-bit
 * number. Codec, frame rate and index are child elements, each handled through a Get, a Create and
 * a Delete. ClipDocumentReader::ReadVideo fills an implementation through these setters and Create
 * methods while it walks the XML.
 */
#pragma once

#include "Trellick/SDK/ICodecElement.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IFrameRateElement.h"
#include "Trellick/SDK/IIndexElement.h"

namespace Trellick::SDK {

// Callers ask for the interface by this value, so it has to stay the same across binaries that are
// built separately.
inline constexpr GUID IID_IVideoElement = {0x2BF4440B, 0x9BE2, 0x4CB4, {0x80, 0x3C, 0x02, 0x36, 0xCA, 0x4C, 0x69, 0x04}};

// The video essence of a clip.
struct IVideoElement : public IDataElement
{
    virtual bool GetAttrValidAudioFlag() = 0;
    virtual HRESULT SetAttrValidAudioFlag(bool value) = 0;
    virtual const char* GetVideoFormat() = 0;
    virtual HRESULT SetVideoFormat(const char* value) = 0;
    virtual ICodecElement* GetCodec() = 0;
    // ReadVideo hands this method to CreateAndRead as a member pointer, so it must keep the form
    // of one out-pointer to the child interface.
    virtual HRESULT CreateCodec(ICodecElement** ppOut) = 0;
    virtual HRESULT DeleteCodec() = 0;
    virtual const char* GetAttrCodecClass() = 0;
    virtual HRESULT SetAttrCodecClass(const char* value) = 0;
    virtual int GetActivePixel() = 0;
    virtual HRESULT SetActivePixel(int value) = 0;
    virtual int GetActiveLine() = 0;
    virtual HRESULT SetActiveLine(int value) = 0;
    virtual int GetBitDepth() = 0;
    virtual HRESULT SetBitDepth(int value) = 0;
    virtual IFrameRateElement* GetFrameRate() = 0;
    virtual HRESULT CreateFrameRate(IFrameRateElement** ppOut) = 0;
    virtual HRESULT DeleteFrameRate() = 0;
    virtual const char* GetVFRRatio() = 0;
    virtual HRESULT SetVFRRatio(const char* value) = 0;
    virtual const char* GetTimecodeType() = 0;
    virtual HRESULT SetTimecodeType(const char* value) = 0;
    virtual const char* GetStartTimecode() = 0;
    virtual HRESULT SetStartTimecode(const char* value) = 0;
    virtual const char* GetEndTimecode() = 0;
    virtual HRESULT SetEndTimecode(const char* value) = 0;
    virtual const char* GetStartBinaryGroup() = 0;
    virtual HRESULT SetStartBinaryGroup(const char* value) = 0;
    virtual const char* GetPulldown() = 0;
    virtual HRESULT SetPulldown(const char* value) = 0;
    virtual const char* GetAspectRatio() = 0;
    virtual HRESULT SetAspectRatio(const char* value) = 0;
    // Belongs to the video alone; ReadEssenceList stores an element of the same name in a separate
    // field of the clip.
    virtual long long GetUnusedOffset() = 0;
    virtual HRESULT SetUnusedOffset(long long value) = 0;
    virtual IIndexElement* GetVideoIndex() = 0;
    virtual HRESULT CreateVideoIndex(IIndexElement** ppOut) = 0;
    virtual HRESULT DeleteVideoIndex() = 0;
};

} // namespace Trellick::SDK
