/*
 * Describes how a memo's sound was recorded, as two text values and two int values that
 * ClipDocumentReader::ReadVoice fills from the XML.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IVoiceElement = {0x06BDF039, 0x667D, 0x4897, {0xB8, 0x84, 0x3F, 0x73, 0xAD, 0x69, 0x9F, 0x9B}};

// The recording format of a voice memo.
struct IVoiceElement : public IDataElement
{
    virtual const char* GetVoiceFormat() = 0;
    virtual HRESULT SetVoiceFormat(const char* value) = 0;
    // The reader parses this one and the bits per sample to int before the setter sees them.
    virtual int GetVoiceSamplingRate() = 0;
    virtual HRESULT SetVoiceSamplingRate(int value) = 0;
    virtual int GetVoiceBitsPerSample() = 0;
    virtual HRESULT SetVoiceBitsPerSample(int value) = 0;
    virtual const char* GetRecCondition() = 0;
    virtual HRESULT SetRecCondition(const char* value) = 0;
};

} // namespace Trellick::SDK
