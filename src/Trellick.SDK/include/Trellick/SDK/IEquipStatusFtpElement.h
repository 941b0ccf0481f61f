/*
 * Declares the node for the FTP side of a camcorder's status, holding protocol, notification and
 * remaining-item values as texts.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEquipStatusFtpElement = {0x77C87E74, 0xA3B1, 0x427A, {0x86, 0x58, 0x62, 0x38, 0xE9, 0xE9, 0x95, 0x9C}};

// The FTP part of a camcorder's status.
struct IEquipStatusFtpElement : public IDataElement
{
    virtual const char* GetProtocol() = 0;
    virtual HRESULT SetProtocol(const char* value) = 0;
    virtual const char* GetContentNotification() = 0;
    virtual HRESULT SetContentNotification(const char* value) = 0;
    // The remaining proxy and playlist values are strings, so a caller that wants to count or
    // compare them must convert them first.
    virtual const char* GetRemainedProxy() = 0;
    virtual HRESULT SetRemainedProxy(const char* value) = 0;
    virtual const char* GetRemainedPlayList() = 0;
    virtual HRESULT SetRemainedPlayList(const char* value) = 0;
};

} // namespace Trellick::SDK
