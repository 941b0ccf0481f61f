/*
 * Implements one sound track description: text and numbers are plain fields, while the codec and
 * the index are child elements made on request and deleted with their owner. The Create methods
 * pass this element as the parent.
 */
#include "ClipMetadata/AudioElement.h"

#include "ClipMetadata/CodecElement.h"
#include "ClipMetadata/IndexElement.h"

namespace Trellick::SDK {

AudioElement::AudioElement(IDataElement* pParent)
    : DataElementImpl("AudioElement", DataElementType::Audio, pParent)
{
}

// Deletes both children explicitly, because the members' own destructors would run in reverse
// field order, with the index before the codec.
AudioElement::~AudioElement()
{
    // Children go in field order.
    m_codec.Delete();
    m_audioIndex.Delete();
}

const char* AudioElement::GetAudioFormat()
{
    return m_audioFormat.Get();
}

HRESULT AudioElement::SetAudioFormat(const char* value)
{
    return m_audioFormat.Set(value);
}

ICodecElement* AudioElement::GetCodec()
{
    return m_codec.Get();
}

HRESULT AudioElement::CreateCodec(ICodecElement** ppOut)
{
    return m_codec.Create<CodecElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT AudioElement::DeleteCodec()
{
    return m_codec.Delete();
}

int AudioElement::GetChannel()
{
    return m_channel;
}

// Takes any int unchecked and so cannot fail; the sampling rate and bits per sample setters work
// the same way.
HRESULT AudioElement::SetChannel(int value)
{
    m_channel = value;
    return S_OK;
}

int AudioElement::GetSamplingRate()
{
    return m_samplingRate;
}

HRESULT AudioElement::SetSamplingRate(int value)
{
    m_samplingRate = value;
    return S_OK;
}

int AudioElement::GetBitsPerSample()
{
    return m_bitsPerSample;
}

HRESULT AudioElement::SetBitsPerSample(int value)
{
    m_bitsPerSample = value;
    return S_OK;
}

IIndexElement* AudioElement::GetAudioIndex()
{
    return m_audioIndex.Get();
}

HRESULT AudioElement::CreateAudioIndex(IIndexElement** ppOut)
{
    return m_audioIndex.Create<IndexElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT AudioElement::DeleteAudioIndex()
{
    return m_audioIndex.Delete();
}

} // namespace Trellick::SDK
