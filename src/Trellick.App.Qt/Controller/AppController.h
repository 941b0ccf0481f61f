#pragma once

#include <string>
#include <vector>

#include "Controller/ControlLoop/ControlLoop.h"
#include "Controller/ControlLoop/StatusResetGate.h"
#include "Controller/DownloadedList/DownloadedShotList.h"
#include "Controller/Files/DownloadedFileCheck.h"
#include "Controller/Files/DownloadedShotFiles.h"
#include "Controller/Files/LocalDataFiles.h"
#include "Controller/IAppController.h"
#include "Controller/Metadata/ShotMetadataEditor.h"
#include "Controller/Services/DownloadServiceControl.h"
#include "Controller/Services/DownloadState.h"
#include "Controller/Services/NetworkServiceControl.h"
#include "Controller/Services/ServiceAccess.h"
#include "Controller/Services/ServiceSettings.h"
#include "Controller/Services/WebServiceLogin.h"
#include "Controller/ShotList/ServiceShotList.h"
#include "Controller/ShotList/ShotDownloadReasons.h"
#include "Controller/ShotList/ShotStatusReset.h"
#include "appfw/logging/ICallbackLogSink.h"
#include "appfw/logging/ILogManager.h"

// The one object through which the application drives the model: it holds the
// framework and model services and the settings, listens to the five model
// services and reports to the window through the view controller. Its parts do
// the work, each given what it uses: the control loop, the service start and
// stop, the two shot lists, the file check, the metadata edit, the data files.
// A part is given the holders of the objects it uses, so that it sees each one
// once wired; the holders change only while wiring, before Start, and in the
// destructor, once Stop has ended every thread.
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

    // The view alone: the container then wires the other objects one by one.
    explicit AppController(Trellick::IViewController* pViewController);
    ~AppController() override;

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // Takes from pObject every interface whose holder is still empty: the log
    // manager first, the web service before the services, which it listens to
    // and shares the web service with from then on.
    void SetInterface(IUnknown* pObject);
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
    void OnShotDownloadReason(long long shotId, int shotNumber, int reason) override;
    HRESULT OnShotCombineStatusChanged(long long shotId, Trellick::Model::Service::CombineStatus status,
                                       bool skipAutoTranscode) override;
    HRESULT OnShotCombineStatusError(long long shotId) override;
    HRESULT OnShotCombineProgressUpdated(long long shotId, float progress) override;
    HRESULT OnShotCombineError(int hr, const char* toolMessage) override;
    void OnTranscodeStateChanged(long long shotId, Trellick::Model::Repository::TranscodeStatus status) override;
    void OnTranscodeStateError(long long shotId) override;
    void OnTranscodeCompleted(long long shotId, int result) override;
    void OnTranscodeError(int hr) override;
    void OnUpdateShot(int shotNumber, bool published) override;
    void OnThumbnailDownloadCompleted(int shotNumber, const char* filePath) override;

private:
    Trellick::IViewController* m_pViewController;
    ComPtr<appfw::logging::ILogManager> m_pLogManager;
    appfw::logging::LoggerHelper m_logger; // its parts log under the controller's name
    // Kept so that the destructor can detach it: no record may reach a freed controller.
    ComPtr<appfw::logging::ICallbackLogSink> m_pLogSink;
    ComPtr<appfw::io::IFileOperation> m_pFileOperation;
    ComPtr<Trellick::SDK::IWebService> m_pWebService;
    ComPtr<Trellick::Model::Repository::IProxyRepository> m_pRepository;
    ComPtr<Trellick::Model::Service::IProxyDownloadManager> m_pDownloadManager;
    ComPtr<Trellick::Model::Service::IProxyCombineManager> m_pCombineManager;
    ComPtr<Trellick::Model::Service::IProxyTranscodeManager> m_pTranscodeManager;
    ComPtr<Trellick::Model::Service::IProxyUpdateMonitor> m_pUpdateMonitor;
    ComPtr<Trellick::Model::Service::IThumbnailDownloadManager> m_pThumbnailDownloadManager;
    Trellick::AppControllerSettings m_controllerSettings; // the directories, set by Start
    Trellick::PendingValue<Trellick::AppSettings> m_appSettings;
    Trellick::PendingValue<Trellick::NetworkSettings> m_networkSettings;
    Trellick::DownloadState m_downloadState;
    Trellick::StatusResetGate m_statusResetGate;
    Trellick::LocalDataFiles m_localData;
    Trellick::DownloadedShotFiles m_files;
    Trellick::DownloadedShotList m_downloadedList;
    Trellick::DownloadedFileCheck m_fileCheck;
    Trellick::WebServiceLogin m_login;
    Trellick::ServiceSettings m_serviceSettings;
    Trellick::ServiceAccess m_access;
    Trellick::DownloadServiceControl m_downloadServices;
    Trellick::NetworkServiceControl m_networkServices;
    Trellick::ShotInfoAssembly m_assembly;
    Trellick::ServiceShotList m_shotList;
    Trellick::ShotMetadataEditor m_metadata;
    Trellick::ShotStatusReset m_statusReset;
    Trellick::ShotDownloadReasons m_downloadReasons;
    // Last: its thread ends before any part it uses goes.
    Trellick::ControlLoop m_loop;
};
