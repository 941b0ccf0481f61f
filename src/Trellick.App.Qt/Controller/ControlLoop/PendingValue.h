#pragma once

#include <mutex>

namespace Trellick {

// A value that one side sets and another takes on: the latest value, and
// whether it changed since it was taken (the settings the window sets and the
// control loop hands on, the views' list requests). It owns its lock.
template <class Value>
class PendingValue
{
public:
    void Set(const Value& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
        m_isChanged = true;
    }

    // The latest value is to be taken again as it is.
    void Raise()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_isChanged = true;
    }

    Value Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

    // What read returns of the latest value, read under the lock.
    template <class Reader>
    auto Read(Reader read) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return read(m_value);
    }

    bool IsChanged() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_isChanged;
    }

    // The changed value, now taken; false when none changed.
    bool Take(Value& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_isChanged)
            return false;
        value = m_value;
        m_isChanged = false;
        return true;
    }

private:
    mutable std::mutex m_mutex;
    Value m_value;
    bool m_isChanged = false;
};

} // namespace Trellick
