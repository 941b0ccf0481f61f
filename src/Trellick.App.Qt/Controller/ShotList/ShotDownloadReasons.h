#pragma once

#include <map>
#include <mutex>
#include <string>

#include "Controller/IViewController.h"

namespace Trellick {

// Why each shot's clips do not come, in words on the shot's status row in
// place of its bare figures, until the shot gets further: its progress grows,
// a clip completes, or the shot is downloaded. Called on the download
// manager's threads; the view is called outside the lock.
class ShotDownloadReasons
{
public:
    explicit ShotDownloadReasons(IViewController* pViewController) : m_pViewController(pViewController) {}

    // The words for reason, a model code, from the translations; empty for a
    // code that names no reason.
    static std::string Text(int reason);

    // The shot's clips fail for reason: its row says so, again on each
    // failure (a list refreshed meanwhile has new rows).
    void Raise(int shotNumber, int reason);
    // The shot's progress: a reason shown since a lower one is cleared.
    void Progress(int shotNumber, int downloadedClips, float progress);
    // The shot is downloaded: its reason, if any, is cleared.
    void Clear(int shotNumber);

private:
    struct Reached
    {
        int downloadedClips = 0;
        float progress = 0.0f;
    };

    IViewController* m_pViewController;
    std::mutex m_mutex;   // guards the maps
    // Each shot's latest progress, and for a shot whose row shows a reason
    // the progress it had when the reason came.
    std::map<int, Reached> m_reached;
    std::map<int, Reached> m_shown;
};

} // namespace Trellick
