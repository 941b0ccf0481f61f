/*
 * Decides for the loggers whether a record goes out and to which sinks, keeping the switch, the
 * level and the sink lists under one mutex. Each list entry owns one reference, taken by hand in
 * AddLogSink and given back on removal or destruction. GetLogSinks hands out a copy with
 * references of its own, so a logger can go on using a sink that is removed meanwhile.
 */
#include "logging/LogManager.h"

#include <algorithm>
#include <cassert>

#include "logging/Logger.h"

namespace appfw::logging {

LogManager::LogManager() : Unknown("LogManager", nullptr) {}

LogManager::~LogManager()
{
    RemoveAllLogSinks(-1);
}

HRESULT LogManager::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_ILogManager)
        return GetInterface(static_cast<ILogManager*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT LogManager::GetOutputEnabled(bool* pEnabled)
{
    if (pEnabled == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pEnabled = m_enabled;
    return S_OK;
}

HRESULT LogManager::SetOutputEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = enabled;
    return S_OK;
}

HRESULT LogManager::GetOutputLevel(LogLevel* pLevel)
{
    if (pLevel == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pLevel = m_level;
    return S_OK;
}

HRESULT LogManager::SetOutputLevel(LogLevel level)
{
    // FATAL is the highest level accepted, so the manager's level alone cannot shut out FATAL
    // records; the switch does that.
    if (level > LogLevel::FATAL)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_level = level;
    return S_OK;
}

HRESULT LogManager::GetLogger(const char* name, ILogger** ppLogger, int channel)
{
    if (ppLogger == nullptr)
        return E_POINTER;
    if (channel < 0)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each call makes a new Logger, even for a name and channel asked for before.
    return (new Logger(this, channel, name))->NonDelegatingQueryInterface(IID_ILogger, reinterpret_cast<void**>(ppLogger));
}

HRESULT LogManager::AddLogSink(ILogSink* pSink, int channel)
{
    if (pSink == nullptr || channel < 0)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    // There is no test for duplicates: a sink added twice to a channel has two entries and two
    // references, and needs two removals.
    m_channels[channel].push_back(pSink);
    pSink->AddRef();
    return S_OK;
}

HRESULT LogManager::RemoveLogSink(ILogSink* pSink, int channel)
{
    ILogSink* pRemoved = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_channels.find(channel);
        if (found == m_channels.end())
            return S_FALSE;
        auto& sinks = found->second;
        // Only the first match is taken. The stored pointer, not the argument, is the one released
        // later, since that is where AddRef was called.
        const auto entry =
            std::find_if(sinks.begin(), sinks.end(), [pSink](ILogSink* p) { return IsEqualObject(p, pSink); });
        if (entry == sinks.end())
            return S_FALSE;
        pRemoved = *entry;
        sinks.erase(entry);
    }
    // Released after the lock has ended: the last release may destroy the sink, and code run by
    // that could not lock this mutex again.
    pRemoved->Release();
    return S_OK;
}

HRESULT LogManager::RemoveAllLogSinks(int channel)
{
    std::map<int, std::vector<ILogSink*>> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (channel < 0)
        {
            // A negative channel means all of them, as the destructor uses it; the swap empties
            // the map in one step.
            removed.swap(m_channels);
        }
        else
        {
            const auto found = m_channels.find(channel);
            // An unknown channel leaves removed empty, and the call still returns S_OK.
            if (found != m_channels.end())
                removed.insert(m_channels.extract(found));
        }
    }
    for (auto& entry : removed)
    {
        for (ILogSink* pSink : entry.second)
            pSink->Release();
    }
    return S_OK;
}

bool LogManager::GetLogSinks(int channel, LogLevel level, LogLevel loggerLevel, std::vector<ComPtr<ILogSink>>& sinks)
{
    assert(channel >= 0);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The stricter level wins: with the manager at INFO and the logger at FATAL, an INFO record is
    // turned away.
    if (!m_enabled || level < std::max(loggerLevel, m_level))
        return false;
    const auto found = m_channels.find(channel);
    // A channel without an entry still gives true, and sinks then keeps whatever the caller passed
    // in.
    if (found != m_channels.end())
        sinks.assign(found->second.begin(), found->second.end());
    return true;
}

} // namespace appfw::logging
