#include "Controller/ControlLoop/StatusResetGate.h"

namespace Trellick {

bool StatusResetGate::ShowReset(unsigned long long session, int shotNumber, const Show& show)
{
    std::lock_guard<std::mutex> showing(m_showMutex);
    if (m_session != session)
        return false;
    ShotStatus status = ShotStatus::None;
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            m_pendingShot = shotNumber;
            m_isOvertaken = false;
        }
        show(shotNumber, status);
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingShot = -1;
        if (!m_isOvertaken)
            return true;
        // The GUI thread showed a status of the shot while ours waited for it:
        // ours may have come after, so the newest is shown again.
        status = m_newest;
    }
}

void StatusResetGate::ShowDownloadStatus(int shotNumber, ShotStatus status, bool onGuiThread, const Show& show)
{
    if (onGuiThread)
    {
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            if (m_pendingShot == shotNumber)
            {
                m_isOvertaken = true;
                m_newest = status;
            }
        }
        show(shotNumber, status);
        return;
    }
    std::lock_guard<std::mutex> showing(m_showMutex);
    show(shotNumber, status);
}

} // namespace Trellick
