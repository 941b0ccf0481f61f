#pragma once

#include <chrono>
#include <map>
#include <mutex>

namespace Trellick::Model::Service {

// The pause before a clip that failed on its own (its transfer gave up, its
// document did not read, its file was put back) is
// tried again: the check interval after the first failure, doubled with each
// failure in a row that did not bring the clip's file kFurtherBytes further
// than the failure before (one that did keeps the pause as it was), an hour
// at most. It bounds how often a clip that keeps failing is transferred,
// while a file that gets a long way each time over a link that keeps cutting
// it is not left waiting longer and longer. A success of the clip or a new
// request of its shot clears it. Thread-safe: the service thread records
// results, a request clears on the caller's thread.
class ClipRetryPauses
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLongest{std::chrono::hours(1)};
    // How much further than the failure before a failure must have brought
    // the file to have got somewhere. A transfer gives up after five attempts
    // in a row that together brought the file less than 1 MiB further, so one
    // that gave up may have brought it anything up to that: a link that cuts
    // every answer some tens of kilobytes or more in keeps a steady pause, and
    // the file's size bounds how often it fails so; one that brings next to
    // nothing (a refusal, a missing file, answers cut a few bytes in) waits
    // longer each time.
    static constexpr long long kFurtherBytes = 80 * 1024;

    // Records a failure of the clip at now, with reached bytes of its file on
    // disk; first is the pause after a first failure.
    void Failed(long long shotId, long long clipId, Clock::time_point now, std::chrono::milliseconds first,
                long long reached);
    // Records that the clip was put back for the inARow-th time in a row: it
    // waits first doubled inARow - 1 times, an hour at most, from now.
    void PutBack(long long shotId, long long clipId, Clock::time_point now, std::chrono::milliseconds first,
                 int inARow);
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
        // The clip's bytes on disk at its latest failure.
        long long reached = 0;
        Clock::time_point due;
    };

    mutable std::mutex m_mutex; // guards m_pauses only
    std::map<long long, Pause> m_pauses; // by clip Id
};

} // namespace Trellick::Model::Service
