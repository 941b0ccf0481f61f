#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Controller/ControlLoop/ControlLoop.h"
#include "Controller/ControlLoop/StatusResetGate.h"
#include "Controller/ControllerContext.h"
#include "Controller/DownloadedList/DownloadedShotList.h"
#include "Controller/Files/DownloadedFileCheck.h"
#include "Controller/Files/DownloadedShotFiles.h"
#include "Controller/IAppController.h"
#include "Controller/Services/ServiceControl.h"
#include "Controller/Services/ServiceSettings.h"
#include "Controller/Services/WebServiceLogin.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "appfw/logging/ICallbackLogSink.h"
#include "appfw/logging/ILogManager.h"

// The one object through which the application drives the model: it holds the
// framework and model services, listens to the five model services, runs the
// control loop on its worker thread and reports to the window through the view
// controller.
class AppController : public Trellick::IAppController,
                      public Trellick::Model::Service::IProxyDownloadEventListener,
                      public Trellick::Model::Service::IProxyCombineEventListener,
                      public Trellick::Model::Service::IProxyTranscodeEventListener,
                      public Trellick::Model::Service::IProxyUpdateMonitorEventListener,
                      public Trellick::Model::Service::IThumbnailDownloadEventListener
{
public:
    // Microseconds of the monotonic clock; the tests give their own.
    using Clock = Trellick::ControlLoop::Clock;

    explicit AppController(Trellick::IViewController* pViewController);
    ~AppController() override;

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // Takes from pObject every interface whose member is still empty (the log
    // manager first, the web service before the managers).
    void SetInterface(IUnknown* pObject);
    void SetClock(Clock clock) { m_loop.SetClock(std::move(clock)); }
    // How the refresh pauses after a failed request; the tests give their own.
    using Pause = std::function<void(std::chrono::milliseconds, const util::StdCancellationToken&)>;
    void SetPause(Pause pause) { m_pause = std::move(pause); }

    // Trellick::IAppController
    HRESULT SetAppSettings(const Trellick::AppSettings& settings) override;
    HRESULT SetNetworkSettings(const Trellick::NetworkSettings& settings) override;
    HRESULT Login(bool loginOnly) override;
    HRESULT Start(const Trellick::AppControllerSettings& settings) override;
    bool Stop(int timeoutMs) override;
    void UpdateShotList(const Trellick::ShotFilterSettings& filter) override;
    bool IsShotListUpdating() override;
    void UpdateDownloadShotList(const Trellick::ShotFilterSettings& filter) override;
    HRESULT StartDownloadManager() override;
    HRESULT StopDownloadManager(int timeoutMs) override;
    bool IsDownloadRunning() override;
    HRESULT DownloadShot(int shotNumber, bool resume) override;
    HRESULT SuspendShotDownload(int shotNumber) override;
    HRESULT StartProxyCombineManager() override;
    HRESULT StopProxyCombineManager(int timeoutMs) override;
    bool IsCombineRunning() override;
    HRESULT CombineShot(long long shotId, bool skipAutoTranscode) override;
    HRESULT StartProxyTranscodeManager() override;
    HRESULT StopProxyTranscodeManager(int timeoutMs) override;
    bool IsTranscodeRunning() override;
    HRESULT TranscodeShot(long long shotId, Trellick::TranscodeType type) override;
    HRESULT DeleteShotData(const Trellick::Model::DateTimeOffset* pFrom,
                           const Trellick::Model::DateTimeOffset* pTo) override;
    HRESULT DeleteDownloadedShotData(std::vector<Trellick::ShotInfo> shots) override;
    HRESULT DeleteWorkDirectory() override;
    HRESULT RequestDeleteDataFilesWhenStop() override;
    HRESULT UpdateShotMetadata(int shotNumber, const Trellick::ShotMetadataUpdateInfo& info) override;
    HRESULT GetShotMetadata(int shotNumber, Trellick::ShotMetadata& metadata) override;
    HRESULT GetDownloadedClipFiles(int shotNumber, std::vector<std::string>& files) override;
    HRESULT GetDownloadedDirPath(int shotNumber, std::string& path) override;
    HRESULT GetCombinedDirPath(int shotId, std::string& path) override;
    HRESULT GetCombinedShotPath(int shotId, std::string& path) override;
    HRESULT GetTranscodedDirPath(int shotId, std::string& path) override;
    HRESULT GetTranscodedShotPath(int shotId, std::string& path) override;
    HRESULT GetLogFolder(std::string& path) override;

    // Model service listeners, called on the services' threads.
    void OnShotDownloadStatusChanged(long long shotId, int shotNumber,
                                     Trellick::Model::Service::DownloadStatus status, bool resume) override;
    void OnShotDownloadProgressUpdated(long long shotId, int shotNumber,
                                       const Trellick::Model::Service::ProxyDownloadProgress& progress) override;
    void OnDownloadError(int hr) override;
    HRESULT OnShotCombineStatusChanged(long long shotId, Trellick::Model::Service::CombineStatus status,
                                       bool skipAutoTranscode) override;
    HRESULT OnShotCombineStatusError(long long shotId) override;
    HRESULT OnShotCombineProgressUpdated(long long shotId, float progress) override;
    HRESULT OnShotCombineError(int hr) override;
    void OnTranscodeStateChanged(long long shotId, Trellick::Model::Repository::TranscodeStatus status) override;
    void OnTranscodeStateError(long long shotId) override;
    void OnTranscodeCompleted(long long shotId, int result) override;
    void OnTranscodeError(int hr) override;
    void OnUpdateShot(int shotNumber, bool published) override;
    void OnThumbnailDownloadCompleted(int shotNumber, const char* filePath) override;

    // The shot number of a feed entry (its title as a decimal integer); -1
    // without an entry or a number.
    static int ParseShotNumber(Trellick::SDK::IShotEntryElement* pEntry);

private:
    // true when a downloaded-shot row passes the test.
    bool HasDownloadShot(const std::function<bool(Trellick::Model::Repository::IProxyDownloadShotData*)>& test);
    HRESULT InitializeRepository();
    void DeleteRepository();
    void DeleteDataDirectory(const std::string& path, const char* failureFormat);
    std::string GetDatabasePath() const;

    // Shows status None for the shots of the status monitor's page (filter)
    // from the top down to the first one that is suspended, downloading or
    // downloaded, while no downloading session began after session. Runs on
    // the refresh worker: S_FALSE when it ended early (cancelled too).
    HRESULT InitializeDisplayShotStatus(const Trellick::ShotFilterSettings& filter, unsigned long long session,
                                        const util::StdCancellationToken& token);
    // Shows a status of the download manager's in the status list.
    void ShowDownloadStatus(int shotNumber, Trellick::ShotStatus status);

    // What the control loop's passes ask of the controller.
    Trellick::ControlLoop::Steps LoopSteps();

    // The service shot list (status monitor), on the refresh worker.
    void RunShotListUpdate(const Trellick::ShotFilterSettings& filter, util::StdCancellationToken& token);
    // S_OK when the page was read and handled or cancelled before a request;
    // S_FALSE when cancelled while its entries were handled. Failed requests
    // are tried again.
    HRESULT UpdateShotList(const Trellick::ShotFilterSettings& filter, util::StdCancellationToken& token);
    // Asks for the entry's thumbnail unless a non-empty file is on disk.
    void RequestThumbnail(Trellick::SDK::IShotEntryElement* pEntry, const Trellick::ShotInfo& shot);
    // The pause after a failed request (none after a request time-out).
    void PauseAfterFailure(HRESULT hr, const util::StdCancellationToken& token);

    // One service list row from a feed entry.
    HRESULT GetShotInfo(Trellick::SDK::IShotEntryElement* pEntry, Trellick::ShotInfo& shot);
    // Adds what the local side knows of the shot; MODEL_E_NOT_FOUND when the
    // database does not hold it.
    HRESULT GetShotStatusInfo(int shotNumber, Trellick::ShotInfo& shot);
    // The place and location of the shot's first clip as the service holds them now.
    void ReadLocationFromService(int shotNumber, Trellick::ShotMetadata& metadata);
    // Requested when a request for the shot waits for its registration.
    HRESULT ApplyWaitingRequest(int shotNumber, Trellick::ShotInfo& shot);

    // The service's clip numbers of a shot, in feed order.
    HRESULT GetClipNumbers(int shotNumber, std::vector<int>& clipNumbers);
    void UpdateMetadataInDatabase(int shotNumber, const Trellick::ShotMetadataUpdateInfo& info);

    static void LogCallbackProc(appfw::logging::LogLevel level, const appfw::logging::DateTime& time,
                                const char* name, const char* message, void* pContext);

    Trellick::ControllerContext m_context;
    appfw::logging::LoggerHelper& m_logger = m_context.logger;
    ComPtr<appfw::logging::ILogManager> m_pLogManager;
    // Kept so that the destructor can detach it: no record may reach a freed controller.
    ComPtr<appfw::logging::ICallbackLogSink> m_pLogSink;
    Trellick::DownloadedShotFiles m_files{m_context};
    Trellick::DownloadedShotList m_downloadedList{m_context, m_files};
    Trellick::DownloadedFileCheck m_fileCheck{m_context, m_files};
    Trellick::StatusResetGate m_statusResetGate;
    std::atomic<bool> m_isShotListUpdating{false};
    bool m_isDeleteDataFilesWhenStop = false;
    Pause m_pause;
    Trellick::WebServiceLogin m_login{m_context};
    Trellick::ServiceSettings m_serviceSettings{m_context};
    Trellick::ServiceControl m_services{m_context, m_serviceSettings, m_statusResetGate};
    // Last: its thread ends before any part it uses goes.
    Trellick::ControlLoop m_loop{m_context, m_login, m_services, m_downloadedList, m_fileCheck, LoopSteps()};
};
