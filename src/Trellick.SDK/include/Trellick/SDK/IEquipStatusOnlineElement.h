/*
 * Declares the status node that hangs below IEquipmentDetailElement, with an update time and the
 * same four child types that IEquipStatusElement uses. Code that handles the summary, properties,
 * streaming or FTP child therefore works for both.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEquipStatusFtpElement.h"
#include "Trellick/SDK/IEquipStatusPropertiesElement.h"
#include "Trellick/SDK/IEquipStatusStreamingElement.h"
#include "Trellick/SDK/IEquipStatusSummaryElement.h"

namespace Trellick::SDK {

// This id is distinct from IID_IEquipStatusElement although the method lists match, so a
// QueryInterface call must name the one it wants; a method added to one interface does not appear
// in the other.
inline constexpr GUID IID_IEquipStatusOnlineElement = {0x26601B27, 0xC3C8, 0x4312, {0x96, 0x8A, 0xA1, 0xFC, 0x97, 0x3D, 0xBF, 0x79}};

// A camcorder's status as its detailed description reports it.
struct IEquipStatusOnlineElement : public IDataElement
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
