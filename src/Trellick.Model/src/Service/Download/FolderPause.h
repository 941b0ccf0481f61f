#pragma once

#include <chrono>
#include <set>

#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

// While the download folder takes no files (gone, read-only), no clip is
// started: the pause holds why, the shots whose clips failed on it and the
// time of the last look at the folder. Service thread only.
class FolderPause
{
public:
    using Clock = std::chrono::steady_clock;

    // A clip of shotId failed on the folder (result says why). True for the
    // failure that began the pause, which alone is reported.
    bool Pause(long long shotId, HRESULT result, Clock::time_point now);
    bool IsPaused() const { return m_problem != S_OK; }
    Clock::time_point LastCheck() const { return m_lastCheck; }
    void Checked(Clock::time_point now) { m_lastCheck = now; }
    // The folder takes files again: the pause ends, and the shots to request
    // again are handed over.
    std::set<long long> Resume();
    void Reset();

private:
    HRESULT m_problem = S_OK;
    std::set<long long> m_shots;
    Clock::time_point m_lastCheck;
};

} // namespace Trellick::Model::Service
