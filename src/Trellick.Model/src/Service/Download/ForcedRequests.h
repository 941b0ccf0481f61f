#pragma once

#include <mutex>
#include <set>

namespace Trellick::Model::Service {

// The shots whose forced (not resuming) request waits to be expanded: a clip
// of theirs that finishes meanwhile does not complete them. Requests mark on
// the caller's thread, the dispatch reads and clears on the service thread.
class ForcedRequests
{
public:
    void SetPending(long long shotId, bool pending);
    bool IsPending(long long shotId) const;
    // Forced requests of an earlier run are gone with its queues.
    void Clear();

private:
    mutable std::mutex m_mutex; // guards m_shots only
    std::set<long long> m_shots;
};

} // namespace Trellick::Model::Service
