/*
 * Stores the voice format values behind IVoiceElement. The two texts go through TextValue, whose
 * answer the setters return; the sampling rate and the bits per sample are assigned unchecked and
 * answered with S_OK, and neither is tested against the format text.
 */
#include "ClipMetadata/VoiceElement.h"

namespace Trellick::SDK {

VoiceElement::VoiceElement(IDataElement* pParent)
    : DataElementImpl("VoiceElement", DataElementType::Voice, pParent)
{
}

const char* VoiceElement::GetVoiceFormat()
{
    return m_voiceFormat.Get();
}

HRESULT VoiceElement::SetVoiceFormat(const char* value)
{
    return m_voiceFormat.Set(value);
}

int VoiceElement::GetVoiceSamplingRate()
{
    return m_voiceSamplingRate;
}

HRESULT VoiceElement::SetVoiceSamplingRate(int value)
{
    m_voiceSamplingRate = value;
    return S_OK;
}

int VoiceElement::GetVoiceBitsPerSample()
{
    return m_voiceBitsPerSample;
}

HRESULT VoiceElement::SetVoiceBitsPerSample(int value)
{
    m_voiceBitsPerSample = value;
    return S_OK;
}

const char* VoiceElement::GetRecCondition()
{
    return m_recCondition.Get();
}

HRESULT VoiceElement::SetRecCondition(const char* value)
{
    return m_recCondition.Set(value);
}

} // namespace Trellick::SDK
