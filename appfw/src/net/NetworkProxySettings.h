#pragma once

#include <mutex>
#include <string>

#include "appfw/Unknown.h"
#include "appfw/net/INetworkProxySettings.h"

namespace appfw::net {

// Proxy choice of the client. Callers set the fields on their threads while the
// client's worker thread copies them, so every field is guarded by the object's lock.
class NetworkProxySettings : public Unknown, public INetworkProxySettings
{
public:
    struct Values
    {
        bool useProxy = false;
        bool useSystemProxy = false;
        std::string hostName;
        int port = 0;
        std::string userId;
        std::string password;

        bool operator==(const Values& other) const;
    };

    NetworkProxySettings();
    NetworkProxySettings(const NetworkProxySettings& other);
    NetworkProxySettings& operator=(const NetworkProxySettings&) = delete;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetUseProxy(bool* pUse) override;
    HRESULT SetUseProxy(bool use) override;
    HRESULT GetUseSystemProxy(bool* pUse) override;
    HRESULT SetUseSystemProxy(bool use) override;
    HRESULT GetHostName(char* buffer, int size, int* pLength) override;
    HRESULT SetHostName(const char* hostName) override;
    HRESULT GetPort(int* pPort) override;
    HRESULT SetPort(int port) override;
    HRESULT GetUserID(char* buffer, int size, int* pLength) override;
    HRESULT SetUserID(const char* userId) override;
    HRESULT GetPassword(char* buffer, int size, int* pLength) override;
    HRESULT SetPassword(const char* password) override;

    // True when all six fields are equal.
    bool IsMatch(const NetworkProxySettings& other) const;
    Values GetValues() const;

private:
    mutable std::mutex m_mutex;
    Values m_values;
};

} // namespace appfw::net
