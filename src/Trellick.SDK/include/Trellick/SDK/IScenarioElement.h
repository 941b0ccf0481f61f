/*
 * Combines the programme name as text with scene and take as numbers.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IScenarioElement = {0x4A954A6A, 0xAE05, 0x4447, {0x99, 0xBA, 0x15, 0xAF, 0x64, 0x3E, 0xDE, 0x4C}};

// The programme, scene and take of a clip.
struct IScenarioElement : public IDataElement
{
    virtual const char* GetProgramName() = 0;
    virtual HRESULT SetProgramName(const char* value) = 0;
    // Scene and take are unsigned and returned by value, so the signature offers no separate way
    // to say that a number was never set.
    virtual unsigned int GetSceneNumber() = 0;
    virtual HRESULT SetSceneNumber(unsigned int value) = 0;
    virtual unsigned int GetTakeNumber() = 0;
    virtual HRESULT SetTakeNumber(unsigned int value) = 0;
};

} // namespace Trellick::SDK
