/*
 * Declares the programme name and the scene and take numbers as texts with getters and setters.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipMetaScenarioElement = {0x5C455027, 0x035D, 0x4CB2, {0x9A, 0xA6, 0xCE, 0xB3, 0x2F, 0x8B, 0x28, 0x7F}};

// The programme, scene and take of a metadata entry.
struct IClipMetaScenarioElement : public IDataElement
{
    virtual const char* GetProgramName() = 0;
    virtual HRESULT SetProgramName(const char* value) = 0;
    // Scene and take numbers are text, so a value such as "12A" fits as well as "12".
    virtual const char* GetSceneNo() = 0;
    virtual HRESULT SetSceneNo(const char* value) = 0;
    virtual const char* GetTakeNo() = 0;
    virtual HRESULT SetTakeNo(const char* value) = 0;
};

} // namespace Trellick::SDK
