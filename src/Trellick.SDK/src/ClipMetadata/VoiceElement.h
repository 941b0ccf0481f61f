/*
 * Declares an element of two texts and two numbers, with no children, so it needs no destructor of
 * its own.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IVoiceElement.h"

namespace Trellick::SDK {

// The recording format of a voice memo.
class VoiceElement : public DataElementImpl<IVoiceElement, IID_IVoiceElement>
{
public:
    explicit VoiceElement(IDataElement* pParent);

    const char* GetVoiceFormat() override;
    HRESULT SetVoiceFormat(const char* value) override;
    int GetVoiceSamplingRate() override;
    HRESULT SetVoiceSamplingRate(int value) override;
    int GetVoiceBitsPerSample() override;
    HRESULT SetVoiceBitsPerSample(int value) override;
    const char* GetRecCondition() override;
    HRESULT SetRecCondition(const char* value) override;

private:
    TextValue m_voiceFormat;
    // Both numbers start at 0, which a reader sees until the setters have been called.
    int m_voiceSamplingRate = 0;
    int m_voiceBitsPerSample = 0;
    TextValue m_recCondition;
};

} // namespace Trellick::SDK
