/*
 * Declares how a client's proxy is chosen and described. The choice is spread over two separate
 * flags, one for using a proxy and one for using the system's, so no single call selects a mode.
 * Host, port and account are set one by one, and texts are read into the caller's buffer.
 */
#pragma once

#include "appfw/IUnknown.h"

namespace appfw::net {

inline constexpr GUID IID_INetworkProxySettings = {0x15083065, 0x62B4, 0x43FE, {0xA0, 0x09, 0xD1, 0xE3, 0xB8, 0x03, 0x23, 0x53}};

// HTTP proxy of the client: none, the system's, or a configured host and port.
struct INetworkProxySettings : public IUnknown
{
    virtual HRESULT GetUseProxy(bool* pUse) = 0;
    virtual HRESULT SetUseProxy(bool use) = 0;
    virtual HRESULT GetUseSystemProxy(bool* pUse) = 0;
    virtual HRESULT SetUseSystemProxy(bool use) = 0;
    virtual HRESULT GetHostName(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetHostName(const char* hostName) = 0;
    virtual HRESULT GetPort(int* pPort) = 0;
    virtual HRESULT SetPort(int port) = 0;
    virtual HRESULT GetUserID(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetUserID(const char* userId) = 0;
    virtual HRESULT GetPassword(char* buffer, int size, int* pLength) = 0;
    virtual HRESULT SetPassword(const char* password) = 0;
};

} // namespace appfw::net
