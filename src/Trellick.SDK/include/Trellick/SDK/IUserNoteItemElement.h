#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IUserNoteItemElement = {0xB8853F87, 0x12C6, 0x4D9C, {0x9A, 0x49, 0x7B, 0xBA, 0x53, 0x88, 0xDC, 0x56}};

// One name and value of a user's vCard note.
struct IUserNoteItemElement : public IDataElement
{
    virtual const char* GetName() = 0;
    virtual HRESULT SetName(const char* value) = 0;
    virtual const char* GetValue() = 0;
    virtual HRESULT SetValue(const char* value) = 0;
};

} // namespace Trellick::SDK
