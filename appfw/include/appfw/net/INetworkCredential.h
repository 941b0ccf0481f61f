#pragma once

#include "appfw/IUnknown.h"

namespace appfw::net {

inline constexpr GUID IID_INetworkCredential = {0xCC5449F1, 0xBA53, 0x456E, {0xA6, 0x54, 0x34, 0x99, 0x13, 0xBB, 0x11, 0x70}};

// The account with which the client answers the service's authentication
// challenges. The account is offered only to the service: a challenge is answered
// when the challenging reply's scheme, host and port equal those of the service
// URL; with no service URL set no challenge is answered.
struct INetworkCredential : public IUnknown
{
    virtual HRESULT GetUserID(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetUserID(const char* userId) = 0;
    virtual HRESULT GetPassword(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetPassword(const char* password) = 0;
    // The service's base URL (only its scheme, host and port are used).
    virtual HRESULT GetServiceURL(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetServiceURL(const char* url) = 0;
};

} // namespace appfw::net
