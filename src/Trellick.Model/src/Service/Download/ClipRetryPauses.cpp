/*
 * Keeps one entry per clip in a map under a mutex, and each failure rewrites that entry's length
 * and due time. Failed grows the stored length, while PutBack works it out afresh from the
 * caller's count. Once an entry is erased, the clip's next failure starts from first again.
 */
#include "Service/Download/ClipRetryPauses.h"

#include <algorithm>

namespace Trellick::Model::Service {

void ClipRetryPauses::Failed(long long shotId, long long clipId, Clock::time_point now,
                             std::chrono::milliseconds first, long long reached)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Pause& pause = m_pauses[clipId];
    pause.shotId = shotId;
    // A zero length marks an entry that operator[] has just made. With first at 60 s and failures
    // at 0, 50000 and 200000 bytes, the pause is 60 s, then 120 s (50000 is below 81920), then
    // still 120 s (200000 is past 131920).
    if (pause.length.count() == 0)
        pause.length = std::min(first, kLongest);
    else if (reached < pause.reached + kFurtherBytes)
        pause.length = std::min(pause.length * 2, kLongest);
    pause.reached = reached;
    pause.due = now + pause.length;
}

void ClipRetryPauses::PutBack(long long shotId, long long clipId, Clock::time_point now,
                              std::chrono::milliseconds first, int inARow)
{
    std::chrono::milliseconds length = std::min(first, kLongest);
    // With first at 10 minutes and inARow at 4, the length goes 20, 40, then 60 instead of 80. The
    // loop ends at the cap, so a large count neither runs on nor overflows.
    for (int i = 1; i < inARow && length < kLongest; ++i)
        length = std::min(length * 2, kLongest);
    std::lock_guard<std::mutex> lock(m_mutex);
    Pause& pause = m_pauses[clipId];
    pause.shotId = shotId;
    pause.length = length;
    pause.reached = 0;
    pause.due = now + length;
}

void ClipRetryPauses::Succeeded(long long clipId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pauses.erase(clipId);
}

bool ClipRetryPauses::ClearShot(long long shotId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool cleared = false;
    for (auto it = m_pauses.begin(); it != m_pauses.end();)
    {
        const bool ofShot = it->second.shotId == shotId;
        cleared = cleared || ofShot;
        it = ofShot ? m_pauses.erase(it) : std::next(it);
    }
    return cleared;
}

void ClipRetryPauses::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pauses.clear();
}

ClipRetryPauses::Clock::time_point ClipRetryPauses::DueAt(long long shotId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Clock::time_point due;
    for (const auto& entry : m_pauses)
    {
        if (entry.second.shotId == shotId)
            due = std::max(due, entry.second.due);
    }
    return due;
}

} // namespace Trellick::Model::Service
