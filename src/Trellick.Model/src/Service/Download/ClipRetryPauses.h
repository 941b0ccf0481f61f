#pragma once

#include <chrono>
#include <map>
#include <mutex>

namespace Trellick::Model::Service {

// The pause before a clip that failed on its own (its transfer gave up, its
// document did not read) is tried again: the check interval after the first
// failure, doubled with each failure in a row, an hour at most. It bounds how
// often a clip that keeps failing is transferred. A success of the clip or a
// new request of its shot clears it. Thread-safe: the service thread records
// results, a request clears on the caller's thread.
class ClipRetryPauses
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLongest{std::chrono::hours(1)};

    // Records a failure of the clip at now; first is the pause after a first failure.
    void Failed(long long shotId, long long clipId, Clock::time_point now, std::chrono::milliseconds first);
    void Succeeded(long long clipId);
    // Ends the pauses of the shot's clips; true when one was waiting.
    bool ClearShot(long long shotId);
    void Clear();
    // When the shot's clips may be tried again: the end of their latest pause
    // (they are asked for together); the clock's epoch when none waits.
    Clock::time_point DueAt(long long shotId) const;

private:
    struct Pause
    {
        long long shotId = 0;
        std::chrono::milliseconds length{0};
        Clock::time_point due;
    };

    mutable std::mutex m_mutex; // guards m_pauses only
    std::map<long long, Pause> m_pauses; // by clip Id
};

} // namespace Trellick::Model::Service
