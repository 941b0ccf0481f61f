/*
 * Keeps a tally, guarded by one mutex, that download threads update by pairing each Begin with an
 * End for the same clip id, and that a test may read meanwhile.
 */
#pragma once

#include <algorithm>
#include <map>
#include <mutex>

namespace DownloadManagerTesting {

// Counts the runs of a scripted download and how many run at once, overall
// and per clip.
class RunCounter
{
public:
    void Begin(long long clipId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_running;
        // The peak is updated here alone, since an End can only lower the running count.
        m_maxRunning = std::max(m_maxRunning, m_running);
        ++m_runs[clipId];
        if (++m_runningPerClip[clipId] > 1)
            m_sameClipTwice = true;
    }
    void End(long long clipId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
        --m_runningPerClip[clipId];
    }
    int Running()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_running;
    }
    int MaxRunning()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_maxRunning;
    }
    int Runs(long long clipId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The lookup adds a 0 for a clip that never began, so it writes to the map and needs the
        // lock.
        return m_runs[clipId];
    }
    bool SameClipTwice()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sameClipTwice;
    }

private:
    std::mutex m_mutex;
    int m_running = 0;
    int m_maxRunning = 0;
    // Stays set once two runs overlapped, so it can be asked after they ended.
    bool m_sameClipTwice = false;
    std::map<long long, int> m_runs;
    std::map<long long, int> m_runningPerClip;
};

} // namespace DownloadManagerTesting
