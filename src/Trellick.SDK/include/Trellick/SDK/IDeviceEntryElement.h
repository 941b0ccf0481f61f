/*
 * Declares a device-list entry that combines plain values with two child nodes, the author and the
 * device content. The content leads on to the equipment and its status, so this is where a walk
 * down to a camcorder's state begins.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDeviceContentElement.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IDeviceEntryElement = {0x15EDF9BB, 0x59AB, 0x48F3, {0xAF, 0x0A, 0xBE, 0x14, 0xD3, 0xD0, 0xF3, 0x77}};

// A camcorder entry of the device list.
struct IDeviceEntryElement : public IDataElement
{
    virtual const char* GetTitle() = 0;
    virtual HRESULT SetTitle(const char* value) = 0;
    virtual const char* GetID() = 0;
    virtual HRESULT SetID(const char* value) = 0;
    // Comes back by value, so there is no null to test for a missing date.
    virtual DateTimeOffset GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual IUserElement* GetAuthor() = 0;
    virtual HRESULT CreateAuthor(IUserElement** ppOut) = 0;
    virtual HRESULT DeleteAuthor() = 0;
    virtual IDeviceContentElement* GetDeviceContent() = 0;
    virtual HRESULT CreateDeviceContent(IDeviceContentElement** ppOut) = 0;
    virtual HRESULT DeleteDeviceContent() = 0;
};

} // namespace Trellick::SDK
