#pragma once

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
#include "Controller/Services/DownloadServiceControl.h"
#include "Controller/Services/DownloadState.h"
#include "Controller/Services/NetworkServiceControl.h"
#include "Controller/Services/ServiceAccess.h"
#include "Controller/Services/ServiceSettings.h"
#include "Controller/Services/WebServiceLogin.h"
#include "Controller/ShotList/ServiceShotList.h"
#include "Controller/ShotList/ShotStatusReset.h"
#include "appfw/logging/ICallbackLogSink.h"
#include "appfw/logging/ILogManager.h"

// The one object through which the application drives the model: it takes the
// framework and model services into the context its parts share, listens to
// the five model services and reports to the window through the view
// controller. Its parts do the work: the control loop, the service start and
// stop, the two shot lists and the downloaded-file check.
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

    // The view and the framework and model objects it uses (null where a test
    // has none); it listens to the five services from here on.
    AppController(Trellick::IViewController* pViewController, appfw::logging::ILogManager* pLogManager,
                  appfw::logging::ICallbackLogSink* pLogSink, appfw::io::IFileOperation* pFileOperation,
                  Trellick::SDK::IWebService* pWebService, Trellick::Model::Repository::IProxyRepository* pRepository,
                  Trellick::Model::Service::IProxyDownloadManager* pDownloadManager,
                  Trellick::Model::Service::IProxyCombineManager* pCombineManager,
                  Trellick::Model::Service::IProxyTranscodeManager* pTranscodeManager,
                  Trellick::Model::Service::IProxyUpdateMonitor* pUpdateMonitor,
                  Trellick::Model::Service::IThumbnailDownloadManager* pThumbnailDownloadManager);
    ~AppController() override;

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    void SetClock(Clock clock) { m_loop.SetClock(std::move(clock)); }
    // How the refresh pauses after a failed request; the tests give their own.
    using Pause = Trellick::ServiceShotList::Pause;
    void SetPause(Pause pause) { m_shotList.SetPause(std::move(pause)); }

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

private:
    // true when a downloaded-shot row passes the test.
    bool HasDownloadShot(const std::function<bool(Trellick::Model::Repository::IProxyDownloadShotData*)>& test);
    HRESULT InitializeRepository();
    void DeleteRepository();
    void DeleteDataDirectory(const std::string& path, const char* failureFormat);
    std::string GetDatabasePath() const;

    // Shows a status of the download manager's in the status list.
    void ShowDownloadStatus(int shotNumber, Trellick::ShotStatus status);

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
    Trellick::DownloadedShotFiles m_files{m_context.pRepository.Get(), m_context.pFileOperation.Get(),
                                          m_context.appSettings, m_context.networkSettings,
                                          m_context.controllerSettings, m_logger};
    Trellick::DownloadedShotList m_downloadedList{m_context.pRepository.Get(), m_context.pFileOperation.Get(),
                                                  m_context.pViewController, m_files, m_logger};
    Trellick::DownloadedFileCheck m_fileCheck{m_context.pRepository.Get(), m_context.pFileOperation.Get(),
                                              m_context.pViewController, m_context.networkSettings, m_files,
                                              m_logger};
    Trellick::StatusResetGate m_statusResetGate;
    bool m_isDeleteDataFilesWhenStop = false;
    Trellick::WebServiceLogin m_login{m_context.pWebService.Get(), m_context.networkSettings, m_logger};
    Trellick::DownloadState m_downloadState{m_context.pDownloadManager.Get()};
    Trellick::ServiceSettings m_serviceSettings{m_context.appSettings, m_context.networkSettings,
                                                m_context.controllerSettings, m_downloadState};
    Trellick::ServiceAccess m_access{m_context.pWebService.Get(), m_context.networkSettings, m_logger};
    Trellick::DownloadServiceControl m_downloadServices{
        m_serviceSettings, m_access, m_context.pDownloadManager.Get(), m_context.pCombineManager.Get(),
        m_context.pTranscodeManager.Get(), m_context.pFileOperation.Get(), m_context.pViewController,
        m_statusResetGate, m_logger};
    Trellick::NetworkServiceControl m_networkServices{m_serviceSettings, m_access, m_context.pUpdateMonitor.Get(),
                                                      m_context.pThumbnailDownloadManager.Get(), m_logger};
    Trellick::ShotInfoAssembly m_assembly{m_context.pWebService.Get(), m_context.pRepository.Get(),
                                          m_context.pFileOperation.Get(), m_downloadState, m_context.appSettings,
                                          m_context.networkSettings, m_files};
    Trellick::ServiceShotList m_shotList{m_context.pWebService.Get(), m_context.pFileOperation.Get(),
                                         m_context.pThumbnailDownloadManager.Get(), m_context.pViewController,
                                         m_assembly, m_logger};
    Trellick::ShotStatusReset m_statusReset{m_context.pWebService.Get(), m_context.pRepository.Get(),
                                            m_context.pViewController, m_context.networkSettings, m_statusResetGate,
                                            m_logger};
    // Last: its thread ends before any part it uses goes.
    Trellick::ControlLoop m_loop{m_context, m_login, m_downloadServices, m_networkServices,
                                 m_shotList, m_statusReset, m_downloadedList, m_fileCheck};
};
