/*
 * Keeps the proxy fields in one Values struct under a mutex. GetValues copies the whole struct
 * under the lock, and the text getters, the copy constructor and IsMatch work on such copies, so
 * the lock is not held while they use them. The flag and port getters read their field under the
 * lock and refuse a null output pointer before taking it.
 */
#include "net/NetworkProxySettings.h"

#include "net/BufferCopy.h"

namespace appfw::net {

// Text is compared byte for byte, so host names that differ only in case are unequal. A field
// added to Values has to be added here too, or IsMatch overlooks it.
bool NetworkProxySettings::Values::operator==(const Values& other) const
{
    return useProxy == other.useProxy && useSystemProxy == other.useSystemProxy && hostName == other.hostName &&
           port == other.port && userId == other.userId && password == other.password;
}

NetworkProxySettings::NetworkProxySettings() : Unknown("NetworkProxySettings", nullptr) {}

NetworkProxySettings::NetworkProxySettings(const NetworkProxySettings& other)
    : Unknown("NetworkProxySettings", nullptr), m_values(other.GetValues())
{
}

HRESULT NetworkProxySettings::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_INetworkProxySettings)
        return GetInterface(static_cast<INetworkProxySettings*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT NetworkProxySettings::GetUseProxy(bool* pUse)
{
    if (pUse == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pUse = m_values.useProxy;
    return S_OK;
}

HRESULT NetworkProxySettings::SetUseProxy(bool use)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.useProxy = use;
    return S_OK;
}

HRESULT NetworkProxySettings::GetUseSystemProxy(bool* pUse)
{
    if (pUse == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pUse = m_values.useSystemProxy;
    return S_OK;
}

HRESULT NetworkProxySettings::SetUseSystemProxy(bool use)
{
    // Only this flag changes: the other flag, the host and the port keep their values whatever is
    // set here.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.useSystemProxy = use;
    return S_OK;
}

HRESULT NetworkProxySettings::GetHostName(char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyText(GetValues().hostName, buffer, size, pLength);
}

HRESULT NetworkProxySettings::SetHostName(const char* hostName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null pointer clears the host name, as assigning it to a std::string directly would be
    // undefined behaviour.
    m_values.hostName = (hostName != nullptr) ? hostName : "";
    return S_OK;
}

HRESULT NetworkProxySettings::GetPort(int* pPort)
{
    if (pPort == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pPort = m_values.port;
    return S_OK;
}

HRESULT NetworkProxySettings::SetPort(int port)
{
    // Tested before anything is stored, so a refused port leaves the old one in place: 0 and 65535
    // are accepted, -1 and 65536 are not.
    if (port < 0 || port > 65535)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.port = port;
    return S_OK;
}

HRESULT NetworkProxySettings::GetUserID(char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyText(GetValues().userId, buffer, size, pLength);
}

HRESULT NetworkProxySettings::SetUserID(const char* userId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.userId = (userId != nullptr) ? userId : "";
    return S_OK;
}

HRESULT NetworkProxySettings::GetPassword(char* buffer, int size, int* pLength)
{
    return BufferCopy::CopyText(GetValues().password, buffer, size, pLength);
}

HRESULT NetworkProxySettings::SetPassword(const char* password)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.password = (password != nullptr) ? password : "";
    return S_OK;
}

bool NetworkProxySettings::IsMatch(const NetworkProxySettings& other) const
{
    // Each call releases its object's mutex before the next one locks, so comparing an object with
    // itself, or two objects in opposite order on two threads, cannot deadlock.
    return GetValues() == other.GetValues();
}

NetworkProxySettings::Values NetworkProxySettings::GetValues() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

} // namespace appfw::net
