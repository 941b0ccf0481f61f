/*
 * Declares the node that gives the short form of a camcorder's status as texts.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEquipStatusSummaryElement = {0x814BD811, 0x3BE1, 0x41E1, {0x8A, 0x7C, 0x11, 0xD5, 0x67, 0x1B, 0x37, 0xC4}};

// The summary part of a camcorder's status.
struct IEquipStatusSummaryElement : public IDataElement
{
    virtual const char* GetVersion() = 0;
    virtual HRESULT SetVersion(const char* value) = 0;
    // Available and enabled functions are separate strings, and their format is not fixed by this
    // interface, so a caller must not assume a separator or an order.
    virtual const char* GetAvailableFunctions() = 0;
    virtual HRESULT SetAvailableFunctions(const char* value) = 0;
    virtual const char* GetEnabledFunctions() = 0;
    virtual HRESULT SetEnabledFunctions(const char* value) = 0;
    virtual const char* GetUser() = 0;
    virtual HRESULT SetUser(const char* value) = 0;
    virtual const char* GetCustomizedBits() = 0;
    virtual HRESULT SetCustomizedBits(const char* value) = 0;
};

} // namespace Trellick::SDK
