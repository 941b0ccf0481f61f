#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IFrameRateElement = {0xABA5F7E7, 0x8049, 0x46EE, {0x8E, 0xDB, 0x99, 0x89, 0x7C, 0x4F, 0x9F, 0x2E}};

// The frame rate of a clip's video and whether it drops frames.
struct IFrameRateElement : public IDataElement
{
    virtual const char* GetFrameRate() = 0;
    virtual HRESULT SetFrameRate(const char* value) = 0;
    virtual bool GetDropFrameFlag() = 0;
    virtual HRESULT SetDropFrameFlag(bool value) = 0;
};

} // namespace Trellick::SDK
