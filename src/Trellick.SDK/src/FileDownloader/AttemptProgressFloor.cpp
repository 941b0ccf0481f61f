/*
 * Adds up arriving bytes and judges a window only at the first arrival after it.
 */
#include "FileDownloader/AttemptProgressFloor.h"

namespace Trellick::SDK {

void AttemptProgressFloor::Restart(Clock::time_point now)
{
    m_windowStart = now;
    m_brought = 0;
}

bool AttemptProgressFloor::Take(long long bytes, Clock::time_point now)
{
    m_brought += bytes;
    if (now - m_windowStart < m_limits.window)
        return true;
    // With kStandard, 16384 bytes pass and 16383 fail.
    if (m_brought < m_limits.bytes)
        return false;
    Restart(now);
    return true;
}

} // namespace Trellick::SDK
