#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "Record/ShotStatus.h"

namespace Trellick {

// Keeps the reset of the status list after a stop of the downloads (status
// None, shown from the refresh worker while downloading is off) from undoing
// a status that downloading started again has shown since.
//
// Each status goes to the view as a call that returns once the GUI thread has
// run it. A reset's status and those of the download manager's threads are
// shown one at a time, and a reset ends at its next shot once downloading
// started again. The GUI thread's own statuses (a download or suspend
// command reports at once) cannot wait for a reset's status that the GUI
// thread has still to run: that one runs after them, and the reset then shows
// the newest of them again.
class StatusResetGate
{
public:
    // Shows a status of the shot; the gate calls it with no lock held by the caller.
    using Show = std::function<void(int shotNumber, ShotStatus status)>;

    // The downloading session that runs or ran last; a reset belongs to the one that ended.
    unsigned long long Session() const { return m_session; }
    // Called before the download manager starts: the reset still running ends.
    void BeginSession() { ++m_session; }

    // Shows None for the shot unless a session began after session (false then).
    bool ShowReset(unsigned long long session, int shotNumber, const Show& show);
    // Shows a status of the downloads; onGuiThread tells whether the caller is
    // the GUI thread (which must not wait for a reset's status).
    void ShowDownloadStatus(int shotNumber, ShotStatus status, bool onGuiThread, const Show& show);

private:
    std::atomic<unsigned long long> m_session{0};
    // Held while a reset's status or a download thread's status is shown.
    std::mutex m_showMutex;
    // The reset's status that is being shown, and the newest status that the
    // GUI thread showed for the same shot meanwhile.
    std::mutex m_pendingMutex;
    int m_pendingShot = -1;
    bool m_isOvertaken = false;
    ShotStatus m_newest = ShotStatus::None;
};

} // namespace Trellick
