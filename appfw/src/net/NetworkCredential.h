#pragma once

#include <mutex>
#include <string>

#include "appfw/Unknown.h"
#include "appfw/net/INetworkCredential.h"

namespace appfw::net {

// The account and the service URL whose origin alone receives it. Callers set the
// fields on their threads while the client's worker thread copies them, so every
// field is guarded by the object's lock.
class NetworkCredential : public Unknown, public INetworkCredential
{
public:
    NetworkCredential();
    NetworkCredential(const NetworkCredential& other);
    NetworkCredential& operator=(const NetworkCredential&) = delete;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetUserID(char* buffer, int size, int* pLength) override;
    HRESULT SetUserID(const char* userId) override;
    HRESULT GetPassword(char* buffer, int size, int* pLength) override;
    HRESULT SetPassword(const char* password) override;
    HRESULT GetServiceURL(char* buffer, int size, int* pLength) override;
    HRESULT SetServiceURL(const char* url) override;

    // True when user id, password and service URL are byte-for-byte equal.
    bool IsMatch(const NetworkCredential& other) const;

    std::string UserID() const;
    std::string Password() const;
    std::string ServiceURL() const;

private:
    mutable std::mutex m_mutex;
    std::string m_userId;
    std::string m_password;
    std::string m_serviceUrl;
};

} // namespace appfw::net
