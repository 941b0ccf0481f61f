#pragma once

#include <mutex>

namespace Trellick {

// Settings that the window sets and the control loop hands on to the
// services: the latest value, and whether it changed since it was handed on.
template <class Settings>
class PendingSettings
{
public:
    void Set(const Settings& settings)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings = settings;
        m_isChanged = true;
    }

    Settings Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_settings;
    }

    // What read returns of the latest value, read under the lock.
    template <class Reader>
    auto Read(Reader read) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return read(m_settings);
    }

    bool IsChanged() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_isChanged;
    }

    // The changed value, now handed on; false when none changed.
    bool Take(Settings& settings)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_isChanged)
            return false;
        settings = m_settings;
        m_isChanged = false;
        return true;
    }

private:
    mutable std::mutex m_mutex;
    Settings m_settings;
    bool m_isChanged = false;
};

} // namespace Trellick
