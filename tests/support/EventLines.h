#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "WaitFor.h"
#include "appfw/ComTypes.h"

// Events written down as lines of text by the threads that receive them.
class EventLines
{
public:
    HRESULT Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
        return S_OK;
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }
    // Waits until the line has come; false after a generous deadline.
    bool WaitFor(const std::string& line)
    {
        return ::WaitFor([&] {
            std::lock_guard<std::mutex> lock(m_mutex);
            return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
        });
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};
