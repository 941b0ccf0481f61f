#pragma once

#include <chrono>
#include <cstdint>

namespace util {

// Measures whole milliseconds since it was last restarted. It runs on the monotonic
// clock, so that a change of the wall-clock time neither ends a wait early nor
// makes it endless.
class StopWatch
{
public:
    StopWatch() : m_start(std::chrono::steady_clock::now()) {}

    void Restart() { m_start = std::chrono::steady_clock::now(); }

    int64_t ElapsedMilliseconds() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

} // namespace util
