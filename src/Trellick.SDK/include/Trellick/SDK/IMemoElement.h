/*
 * Holds one memo as a numeric id and three texts, plus one child object for the voice memo that is
 * made and removed through the memo itself.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IVoiceElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IMemoElement = {0xD882F746, 0xD9F2, 0x42A9, {0x8F, 0x8E, 0x23, 0xE3, 0x38, 0x82, 0x4A, 0x62}};

// One memo of a clip's memo list, with an optional voice memo.
struct IMemoElement : public IDataElement
{
    virtual int GetMemoID() = 0;
    virtual HRESULT SetMemoID(int value) = 0;
    // Text, unlike the numeric offset of IThumbnailElement::GetFrameOffset.
    virtual const char* GetOffset() = 0;
    virtual HRESULT SetOffset(const char* value) = 0;
    virtual const char* GetPerson() = 0;
    virtual HRESULT SetPerson(const char* value) = 0;
    virtual const char* GetText() = 0;
    virtual HRESULT SetText(const char* value) = 0;
    virtual IVoiceElement* GetVoice() = 0;
    // There is no setter for the voice: it is created here and filled in through the element
    // handed out.
    virtual HRESULT CreateVoice(IVoiceElement** ppOut) = 0;
    virtual HRESULT DeleteVoice() = 0;
};

} // namespace Trellick::SDK
