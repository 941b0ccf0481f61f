/*
 * Implements the video part of a clip's metadata as a set of independent values behind
 * IVideoElement. Texts go through TextValue and numbers and the flag are plain fields, so a text
 * setter can report a failure while a number setter answers S_OK for any value. The codec, frame
 * rate and index are child elements, each with a get, create and delete call on its own
 * ChildElement holder. No setter changes another field, so values that belong together must be
 * kept in step by the caller.
 */
#include "ClipMetadata/VideoElement.h"

#include "ClipMetadata/CodecElement.h"
#include "ClipMetadata/FrameRateElement.h"
#include "ClipMetadata/IndexElement.h"

namespace Trellick::SDK {

VideoElement::VideoElement(IDataElement* pParent)
    : DataElementImpl("VideoElement", DataElementType::Video, pParent)
{
}

// The explicit deletes fix the order codec, frame rate, index. Left to the language, the members
// would be destroyed in reverse order of declaration, with the index first and the codec last. A
// new child field needs its own Delete call here, at its place in the field order, to keep this
// rule.
VideoElement::~VideoElement()
{
    // Children go in field order.
    m_codec.Delete();
    m_frameRate.Delete();
    m_videoIndex.Delete();
}

bool VideoElement::GetAttrValidAudioFlag()
{
    return m_attrValidAudioFlag;
}

HRESULT VideoElement::SetAttrValidAudioFlag(bool value)
{
    m_attrValidAudioFlag = value;
    return S_OK;
}

const char* VideoElement::GetVideoFormat()
{
    return m_videoFormat.Get();
}

HRESULT VideoElement::SetVideoFormat(const char* value)
{
    return m_videoFormat.Set(value);
}

ICodecElement* VideoElement::GetCodec()
{
    return m_codec.Get();
}

HRESULT VideoElement::CreateCodec(ICodecElement** ppOut)
{
    // CodecElement is the concrete class behind ICodecElement, and AsElement() supplies this
    // element as the parent. The frame rate and the index are created the same way.
    return m_codec.Create<CodecElement>(AsElement(), ppOut, CreateRule::Tree);
}

// Removes only the child; the text behind GetAttrCodecClass is a field of this element and stays
// as it was.
HRESULT VideoElement::DeleteCodec()
{
    return m_codec.Delete();
}

const char* VideoElement::GetAttrCodecClass()
{
    return m_attrCodecClass.Get();
}

HRESULT VideoElement::SetAttrCodecClass(const char* value)
{
    return m_attrCodecClass.Set(value);
}

int VideoElement::GetActivePixel()
{
    return m_activePixel;
}

HRESULT VideoElement::SetActivePixel(int value)
{
    m_activePixel = value;
    return S_OK;
}

int VideoElement::GetActiveLine()
{
    return m_activeLine;
}

HRESULT VideoElement::SetActiveLine(int value)
{
    m_activeLine = value;
    return S_OK;
}

int VideoElement::GetBitDepth()
{
    return m_bitDepth;
}

HRESULT VideoElement::SetBitDepth(int value)
{
    m_bitDepth = value;
    return S_OK;
}

IFrameRateElement* VideoElement::GetFrameRate()
{
    return m_frameRate.Get();
}

HRESULT VideoElement::CreateFrameRate(IFrameRateElement** ppOut)
{
    return m_frameRate.Create<FrameRateElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT VideoElement::DeleteFrameRate()
{
    return m_frameRate.Delete();
}

const char* VideoElement::GetVFRRatio()
{
    return m_vfrRatio.Get();
}

HRESULT VideoElement::SetVFRRatio(const char* value)
{
    return m_vfrRatio.Set(value);
}

const char* VideoElement::GetTimecodeType()
{
    return m_timecodeType.Get();
}

HRESULT VideoElement::SetTimecodeType(const char* value)
{
    return m_timecodeType.Set(value);
}

const char* VideoElement::GetStartTimecode()
{
    return m_startTimecode.Get();
}

HRESULT VideoElement::SetStartTimecode(const char* value)
{
    // The timecodes are stored as text and not compared with each other or with the timecode type,
    // so the three can be set in any order.
    return m_startTimecode.Set(value);
}

const char* VideoElement::GetEndTimecode()
{
    return m_endTimecode.Get();
}

HRESULT VideoElement::SetEndTimecode(const char* value)
{
    return m_endTimecode.Set(value);
}

const char* VideoElement::GetStartBinaryGroup()
{
    return m_startBinaryGroup.Get();
}

HRESULT VideoElement::SetStartBinaryGroup(const char* value)
{
    return m_startBinaryGroup.Set(value);
}

const char* VideoElement::GetPulldown()
{
    return m_pulldown.Get();
}

HRESULT VideoElement::SetPulldown(const char* value)
{
    return m_pulldown.Set(value);
}

const char* VideoElement::GetAspectRatio()
{
    return m_aspectRatio.Get();
}

HRESULT VideoElement::SetAspectRatio(const char* value)
{
    return m_aspectRatio.Set(value);
}

long long VideoElement::GetUnusedOffset()
{
    return m_unusedOffset;
}

HRESULT VideoElement::SetUnusedOffset(long long value)
{
    m_unusedOffset = value;
    return S_OK;
}

IIndexElement* VideoElement::GetVideoIndex()
{
    return m_videoIndex.Get();
}

HRESULT VideoElement::CreateVideoIndex(IIndexElement** ppOut)
{
    return m_videoIndex.Create<IndexElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT VideoElement::DeleteVideoIndex()
{
    return m_videoIndex.Delete();
}

} // namespace Trellick::SDK
