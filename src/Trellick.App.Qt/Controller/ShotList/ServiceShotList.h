#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "Controller/ControlLoop/StatusResetGate.h"
#include "Controller/ControllerContext.h"
#include "Controller/Files/DownloadedShotFiles.h"
#include "Record/ShotFilterSettings.h"
#include "Record/ShotInfo.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Util/StdCancellationToken.h"

namespace Trellick {

// The service shot list of the status monitor: a page of the service's feed
// with what the local side knows of each shot, and the reset of its statuses
// after a stop of the downloads. Both run on the control loop's refresh worker.
class ServiceShotList
{
public:
    // How the refresh pauses after a failed request; the tests give their own.
    using Pause = std::function<void(std::chrono::milliseconds, const util::StdCancellationToken&)>;

    ServiceShotList(ControllerContext& context, DownloadedShotFiles& files, StatusResetGate& statusResetGate)
        : m_context(context), m_files(files), m_statusResetGate(statusResetGate)
    {
    }

    void SetPause(Pause pause) { m_pause = std::move(pause); }
    bool IsUpdating() const { return m_isUpdating; }
    // Reads the page of the filter and hands its rows to the view.
    void Refresh(const ShotFilterSettings& filter, util::StdCancellationToken& token);
    // Shows status None for the shots of the page (filter) from the top down
    // to the first one that is suspended, downloading or downloaded, while no
    // downloading session began after session. S_FALSE when it ended early
    // (cancelled too).
    HRESULT ResetStatuses(const ShotFilterSettings& filter, unsigned long long session,
                          const util::StdCancellationToken& token);
    // The shot number of a feed entry (its title as a decimal integer); -1
    // without an entry or a number.
    static int ParseShotNumber(SDK::IShotEntryElement* pEntry);

private:
    // S_OK when the page was read and handled or cancelled before a request;
    // S_FALSE when cancelled while its entries were handled. Failed requests
    // are tried again.
    HRESULT UpdateShotList(const ShotFilterSettings& filter, util::StdCancellationToken& token);
    // Asks for the entry's thumbnail unless a non-empty file is on disk.
    void RequestThumbnail(SDK::IShotEntryElement* pEntry, const ShotInfo& shot);
    // The pause after a failed request (none after a request time-out).
    void PauseAfterFailure(HRESULT hr, const util::StdCancellationToken& token);
    // One service list row from a feed entry.
    HRESULT GetShotInfo(SDK::IShotEntryElement* pEntry, ShotInfo& shot);
    // Adds what the local side knows of the shot; MODEL_E_NOT_FOUND when the
    // database does not hold it.
    HRESULT GetShotStatusInfo(int shotNumber, ShotInfo& shot);
    // The place and location of the shot's first clip as the service holds them now.
    void ReadLocationFromService(int shotNumber, ShotMetadata& metadata);
    // Requested when a request for the shot waits for its registration.
    HRESULT ApplyWaitingRequest(int shotNumber, ShotInfo& shot);

    ControllerContext& m_context;
    appfw::logging::LoggerHelper& m_logger = m_context.logger;
    DownloadedShotFiles& m_files;
    StatusResetGate& m_statusResetGate;
    std::atomic<bool> m_isUpdating{false};
    Pause m_pause;
};

} // namespace Trellick
