#pragma once

#include <map>
#include <mutex>

namespace Trellick::Model::Service {

// The clips whose bytes showed that they were not the service's file, by
// clip Id: how many times in a row each was put back (when its download
// ended, or after a failed combine or transcode), and whether it waits to be
// fetched again. The download service and the media services put clips back,
// each on its own thread, so one object serves the program (Shared): it
// outlives the services, which the user may stop and start. A clip put back
// again and again is its own outcome: its pause grows with each put-back in
// a row, and after kHoldAfter its shot is held (see ClipHold). Thread-safe.
class ClipPutBacks
{
public:
    static constexpr int kHoldAfter = 3;

    static ClipPutBacks& Shared();

    // Records a put-back of the clip whose download just ended, which the
    // download service schedules itself: the number of its put-backs in a row.
    int Count(long long shotId, long long clipId);
    // Records a put-back of a clip recorded downloaded: the number of its
    // put-backs in a row. It waits to be fetched again (TakeFetch).
    int PutBack(long long shotId, long long clipId);
    // The put-backs in a row of a clip that waits to be fetched again after
    // one, once: it no longer waits (0 when it did not).
    int TakeFetch(long long clipId);
    // The shot's clips start over: the shot combined, was held, or the user
    // asked for it anew.
    void ClearShot(long long shotId);
    void Clear();

private:
    struct Entry
    {
        long long shotId = 0;
        int inARow = 0;
        bool toFetch = false;
    };

    std::mutex m_mutex; // guards m_entries only
    std::map<long long, Entry> m_entries;
};

} // namespace Trellick::Model::Service
