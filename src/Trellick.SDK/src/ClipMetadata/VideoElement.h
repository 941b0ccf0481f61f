/*
 * Declares the element with the most fields among those of the clip metadata here, grouped into
 * texts, numbers, a flag and three children. The children are typed by interface only, so this
 * header does not pull in their concrete classes. Number and flag fields carry initializers, which
 * gives a fresh element defined values before any setter runs.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IVideoElement.h"

namespace Trellick::SDK {

// The video essence of a clip.
class VideoElement : public DataElementImpl<IVideoElement, IID_IVideoElement>
{
public:
    explicit VideoElement(IDataElement* pParent);
    // Declared because the order in which the children go matters; the implicit destructor would
    // take them in reverse.
    ~VideoElement() override;

    bool GetAttrValidAudioFlag() override;
    HRESULT SetAttrValidAudioFlag(bool value) override;
    const char* GetVideoFormat() override;
    HRESULT SetVideoFormat(const char* value) override;
    ICodecElement* GetCodec() override;
    HRESULT CreateCodec(ICodecElement** ppOut) override;
    HRESULT DeleteCodec() override;
    const char* GetAttrCodecClass() override;
    HRESULT SetAttrCodecClass(const char* value) override;
    int GetActivePixel() override;
    HRESULT SetActivePixel(int value) override;
    int GetActiveLine() override;
    HRESULT SetActiveLine(int value) override;
    int GetBitDepth() override;
    HRESULT SetBitDepth(int value) override;
    IFrameRateElement* GetFrameRate() override;
    HRESULT CreateFrameRate(IFrameRateElement** ppOut) override;
    HRESULT DeleteFrameRate() override;
    const char* GetVFRRatio() override;
    HRESULT SetVFRRatio(const char* value) override;
    const char* GetTimecodeType() override;
    HRESULT SetTimecodeType(const char* value) override;
    const char* GetStartTimecode() override;
    HRESULT SetStartTimecode(const char* value) override;
    const char* GetEndTimecode() override;
    HRESULT SetEndTimecode(const char* value) override;
    const char* GetStartBinaryGroup() override;
    HRESULT SetStartBinaryGroup(const char* value) override;
    const char* GetPulldown() override;
    HRESULT SetPulldown(const char* value) override;
    const char* GetAspectRatio() override;
    HRESULT SetAspectRatio(const char* value) override;
    long long GetUnusedOffset() override;
    HRESULT SetUnusedOffset(long long value) override;
    IIndexElement* GetVideoIndex() override;
    HRESULT CreateVideoIndex(IIndexElement** ppOut) override;
    HRESULT DeleteVideoIndex() override;

private:
    bool m_attrValidAudioFlag = false;
    TextValue m_videoFormat;
    // The order of the three ChildElement fields, codec, frame rate, index, is the one the
    // destructor follows, so moving one means changing the destructor too.
    ChildElement<ICodecElement> m_codec;
    // Lives beside the codec child and not inside it, so it can be set when no codec element
    // exists.
    TextValue m_attrCodecClass;
    // For this and the other int fields 0 is the starting value, so a reader cannot tell "never
    // set" from "set to 0".
    int m_activePixel = 0;
    int m_activeLine = 0;
    int m_bitDepth = 0;
    ChildElement<IFrameRateElement> m_frameRate;
    TextValue m_vfrRatio;
    TextValue m_timecodeType;
    TextValue m_startTimecode;
    TextValue m_endTimecode;
    TextValue m_startBinaryGroup;
    TextValue m_pulldown;
    TextValue m_aspectRatio;
    long long m_unusedOffset = 0;
    ChildElement<IIndexElement> m_videoIndex;
};

} // namespace Trellick::SDK
