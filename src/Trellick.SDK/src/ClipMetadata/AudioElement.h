/*
 * Declares the element for one sound track, with a format text, three numbers and two optional
 * children. ClipDocumentReader::ReadAudio fills it after the element has been inserted into the
 * clip's list.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IAudioElement.h"

namespace Trellick::SDK {

// One audio essence of a clip; lives in the clip's audio list.
class AudioElement : public DataElementImpl<IAudioElement, IID_IAudioElement>
{
public:
    explicit AudioElement(IDataElement* pParent);
    // Defined in the source file, because it deletes the children in a set order.
    ~AudioElement() override;

    const char* GetAudioFormat() override;
    HRESULT SetAudioFormat(const char* value) override;
    ICodecElement* GetCodec() override;
    HRESULT CreateCodec(ICodecElement** ppOut) override;
    HRESULT DeleteCodec() override;
    int GetChannel() override;
    HRESULT SetChannel(int value) override;
    int GetSamplingRate() override;
    HRESULT SetSamplingRate(int value) override;
    int GetBitsPerSample() override;
    HRESULT SetBitsPerSample(int value) override;
    IIndexElement* GetAudioIndex() override;
    HRESULT CreateAudioIndex(IIndexElement** ppOut) override;
    HRESULT DeleteAudioIndex() override;

private:
    TextValue m_audioFormat;
    // The destructor deletes this child before m_audioIndex; keep its order in step when a child
    // field is added.
    ChildElement<ICodecElement> m_codec;
    int m_channel = 0;
    int m_samplingRate = 0;
    int m_bitsPerSample = 0;
    ChildElement<IIndexElement> m_audioIndex;
};

} // namespace Trellick::SDK
