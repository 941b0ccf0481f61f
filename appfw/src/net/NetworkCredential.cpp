/*
 * Keeps three strings under one mutex and serves them through buffer getters and through getters
 * that return copies. The buffer getters start from such a copy, so the lock is already released
 * when BufferCopy gets the caller's buffer. Setters store a null pointer as empty text.
 */
#include "net/NetworkCredential.h"

#include "net/BufferCopy.h"

namespace appfw::net {

NetworkCredential::NetworkCredential() : Unknown("NetworkCredential", nullptr) {}

NetworkCredential::NetworkCredential(const NetworkCredential& other) : Unknown("NetworkCredential", nullptr)
{
    // Held over all three reads, so the copy shows the state of one moment even while setters run
    // on other threads. The new object has a mutex of its own.
    std::lock_guard<std::mutex> lock(other.m_mutex);
    m_userId = other.m_userId;
    m_password = other.m_password;
    m_serviceUrl = other.m_serviceUrl;
}

HRESULT NetworkCredential::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_INetworkCredential)
        return GetInterface(static_cast<INetworkCredential*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT NetworkCredential::GetUserID(char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyText(UserID(), buffer, size, pLength);
}

HRESULT NetworkCredential::SetUserID(const char* userId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_userId = (userId != nullptr) ? userId : "";
    return S_OK;
}

HRESULT NetworkCredential::GetPassword(char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyText(Password(), buffer, size, pLength);
}

HRESULT NetworkCredential::SetPassword(const char* password)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_password = (password != nullptr) ? password : "";
    return S_OK;
}

HRESULT NetworkCredential::GetServiceURL(char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyText(ServiceURL(), buffer, size, pLength);
}

HRESULT NetworkCredential::SetServiceURL(const char* url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serviceUrl = (url != nullptr) ? url : "";
    return S_OK;
}

bool NetworkCredential::IsMatch(const NetworkCredential& other) const
{
    if (this == &other)
        return true;
    // The copy locks and releases other's mutex before this object's is taken. Holding both at
    // once could deadlock when one thread compares a with b while another compares b with a.
    const NetworkCredential copy(other);
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userId == copy.m_userId && m_password == copy.m_password && m_serviceUrl == copy.m_serviceUrl;
}

std::string NetworkCredential::UserID() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userId;
}

std::string NetworkCredential::Password() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_password;
}

std::string NetworkCredential::ServiceURL() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serviceUrl;
}

} // namespace appfw::net
