/*
 * Declares the node below a delivery summary that carries progress, error and message texts;
 * progress is a string, so it must be parsed before it is compared as a number.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEntrySummaryStatusElement = {0x50BF464F, 0x235B, 0x4908, {0xB0, 0x8A, 0xAE, 0xD6, 0x87, 0xFD, 0xFC, 0x3F}};

// The delivery progress of a metadata entry.
struct IEntrySummaryStatusElement : public IDataElement
{
    virtual const char* GetProgress() = 0;
    virtual HRESULT SetProgress(const char* value) = 0;
    virtual const char* GetError() = 0;
    virtual HRESULT SetError(const char* value) = 0;
    virtual const char* GetMessages() = 0;
    virtual HRESULT SetMessage(const char* value) = 0;
};

} // namespace Trellick::SDK
