/*
 * Keeps the ids of pending shots in a set under a mutex; marking one twice or unmarking an absent
 * one changes nothing, so callers need not ask first.
 */
#include "Service/Download/ForcedRequests.h"

namespace Trellick::Model::Service {

void ForcedRequests::SetPending(long long shotId, bool pending)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (pending)
        m_shots.insert(shotId);
    else
        m_shots.erase(shotId);
}

bool ForcedRequests::IsPending(long long shotId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shots.count(shotId) != 0;
}

void ForcedRequests::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shots.clear();
}

} // namespace Trellick::Model::Service
