/*
 * Keeps the put-back counts in one map keyed by clip Id, with each public operation on it under
 * the mutex. PutBack marks a clip as waiting and TakeFetch consumes that mark, while Count leaves
 * the mark alone.
 */
#include "Service/ClipCheck/ClipPutBacks.h"

namespace Trellick::Model::Service {

ClipPutBacks& ClipPutBacks::Shared()
{
    static ClipPutBacks shared;
    return shared;
}

int ClipPutBacks::Count(long long shotId, long long clipId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A clip not seen before gets a zeroed entry here, so its first put-back answers 1.
    Entry& entry = m_entries[clipId];
    entry.shotId = shotId;
    return ++entry.inARow;
}

int ClipPutBacks::PutBack(long long shotId, long long clipId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry& entry = m_entries[clipId];
    entry.shotId = shotId;
    entry.toFetch = true;
    return ++entry.inARow;
}

int ClipPutBacks::TakeFetch(long long clipId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(clipId);
    if (found == m_entries.end() || !found->second.toFetch)
        return 0;
    // Only the mark goes; the count stays, so a clip put back again after its fetch goes from 1 to
    // 2.
    found->second.toFetch = false;
    return found->second.inARow;
}

void ClipPutBacks::ClearShot(long long shotId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->second.shotId == shotId ? m_entries.erase(it) : std::next(it);
}

void ClipPutBacks::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

} // namespace Trellick::Model::Service
