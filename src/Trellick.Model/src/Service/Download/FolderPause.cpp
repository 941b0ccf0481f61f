/*
 * Gathers the shots in a set, so Resume returns each once however many of its clips failed.
 */
#include "Service/Download/FolderPause.h"

#include <utility>

namespace Trellick::Model::Service {

bool FolderPause::Pause(long long shotId, HRESULT result, Clock::time_point now)
{
    m_shots.insert(shotId);
    if (IsPaused())
        return false;
    // Must not be S_OK, which IsPaused reads as no pause.
    m_problem = result;
    m_lastCheck = now;
    return true;
}

std::set<long long> FolderPause::Resume()
{
    m_problem = S_OK;
    return std::exchange(m_shots, {});
}

void FolderPause::Reset()
{
    m_problem = S_OK;
    m_shots.clear();
}

} // namespace Trellick::Model::Service
