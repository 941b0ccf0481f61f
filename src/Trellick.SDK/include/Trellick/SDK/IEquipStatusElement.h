/*
 * Declares the status node that hangs below IEquipmentElement: an update time and four children
 * for summary, properties, streaming and FTP. A caller goes through the matching child to reach an
 * actual value, for example through the properties to the battery.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEquipStatusFtpElement.h"
#include "Trellick/SDK/IEquipStatusPropertiesElement.h"
#include "Trellick/SDK/IEquipStatusStreamingElement.h"
#include "Trellick/SDK/IEquipStatusSummaryElement.h"

namespace Trellick::SDK {

// IEquipStatusOnlineElement declares the same methods under another id, and neither interface
// derives from the other, so a pointer to one cannot be passed where the other is expected.
inline constexpr GUID IID_IEquipStatusElement = {0xC66DC315, 0x500D, 0x468C, {0x9B, 0x9B, 0xDA, 0x11, 0x71, 0x86, 0x8D, 0x2D}};

// A camcorder's status as the device list reports it.
struct IEquipStatusElement : public IDataElement
{
    virtual DateTimeOffset GetUpdated() = 0;
    virtual HRESULT SetUpdated(const DateTimeOffset& value) = 0;
    virtual IEquipStatusSummaryElement* GetSummary() = 0;
    virtual HRESULT CreateSummary(IEquipStatusSummaryElement** ppOut) = 0;
    virtual HRESULT DeleteSummary() = 0;
    virtual IEquipStatusPropertiesElement* GetProperties() = 0;
    virtual HRESULT CreateProperties(IEquipStatusPropertiesElement** ppOut) = 0;
    virtual HRESULT DeleteProperties() = 0;
    virtual IEquipStatusStreamingElement* GetStreaming() = 0;
    virtual HRESULT CreateStreaming(IEquipStatusStreamingElement** ppOut) = 0;
    virtual HRESULT DeleteStreaming() = 0;
    virtual IEquipStatusFtpElement* GetFtp() = 0;
    virtual HRESULT CreateFtp(IEquipStatusFtpElement** ppOut) = 0;
    virtual HRESULT DeleteFtp() = 0;
};

} // namespace Trellick::SDK
