#include "Controller/AppController.h"

using namespace Trellick;
using namespace Trellick::Model::Service;

namespace {

// Log records reach the view's log panel; the context is the view.
void PassLogToView(appfw::logging::LogLevel level, const appfw::logging::DateTime& time, const char* name,
                   const char* message, void* pContext)
{
    static_cast<IViewController*>(pContext)->AddLog(level, time, name, message);
}

} // namespace

AppController::AppController(IViewController* pViewController, appfw::logging::ILogManager* pLogManager,
                             appfw::logging::ICallbackLogSink* pLogSink, appfw::io::IFileOperation* pFileOperation,
                             SDK::IWebService* pWebService, Model::Repository::IProxyRepository* pRepository,
                             IProxyDownloadManager* pDownloadManager, IProxyCombineManager* pCombineManager,
                             IProxyTranscodeManager* pTranscodeManager, IProxyUpdateMonitor* pUpdateMonitor,
                             IThumbnailDownloadManager* pThumbnailDownloadManager)
    : m_pViewController(pViewController), m_pLogManager(pLogManager), m_pFileOperation(pFileOperation),
      m_pWebService(pWebService), m_pRepository(pRepository), m_pDownloadManager(pDownloadManager),
      m_pCombineManager(pCombineManager), m_pTranscodeManager(pTranscodeManager), m_pUpdateMonitor(pUpdateMonitor),
      m_pThumbnailDownloadManager(pThumbnailDownloadManager), m_downloadState(m_pDownloadManager),
      m_localData(m_pRepository, m_pFileOperation, m_appSettings, m_controllerSettings, m_logger),
      m_files(m_pRepository, m_pFileOperation, m_appSettings, m_networkSettings, m_controllerSettings, m_logger),
      m_downloadedList(m_pRepository, m_pFileOperation, pViewController, m_files, m_logger),
      m_fileCheck(m_pRepository, m_pFileOperation, pViewController, m_networkSettings, m_files, m_logger),
      m_login(m_pWebService, m_networkSettings, m_logger),
      m_serviceSettings(m_appSettings, m_networkSettings, m_controllerSettings, m_downloadState),
      m_access(m_pWebService, m_networkSettings, m_logger),
      m_downloadServices(m_serviceSettings, m_access, m_pDownloadManager, m_pCombineManager, m_pTranscodeManager,
                         m_pFileOperation, pViewController, m_statusResetGate, m_logger),
      m_networkServices(m_serviceSettings, m_access, m_pUpdateMonitor, m_pThumbnailDownloadManager, m_logger),
      m_assembly(m_pWebService, m_pRepository, m_pFileOperation, m_downloadState, m_appSettings, m_networkSettings,
                 m_files),
      m_shotList(m_pWebService, m_pFileOperation, m_pThumbnailDownloadManager, pViewController, m_assembly, m_logger),
      m_metadata(m_pWebService, m_pRepository, pViewController, m_networkSettings, m_logger),
      m_statusReset(m_pWebService, m_pRepository, pViewController, m_networkSettings, m_statusResetGate, m_logger),
      m_loop(m_appSettings, m_networkSettings, m_downloadState, pViewController, m_login, m_downloadServices,
             m_networkServices, m_shotList, m_statusReset, m_downloadedList, m_fileCheck, m_logger)
{
    if (m_pLogManager)
        m_logger.SetLogManager(m_pLogManager, "AppController");
    if (m_pLogManager && pLogSink != nullptr)
    {
        pLogSink->SetCallback(&PassLogToView, m_pViewController);
        m_pLogManager->AddLogSink(pLogSink, 0);
        m_pLogSink = pLogSink;
    }
    if (pDownloadManager != nullptr)
        pDownloadManager->SetDownloadEventListener(this);
    if (pCombineManager != nullptr)
        pCombineManager->SetCombineEventListener(this);
    if (pTranscodeManager != nullptr)
        pTranscodeManager->SetTranscodeEventListener(this);
    if (pUpdateMonitor != nullptr)
        pUpdateMonitor->SetUpdateMonitorEventListener(this);
    if (pThumbnailDownloadManager != nullptr)
        pThumbnailDownloadManager->SetDownloadEventListener(this);
    for (IUnknown* pService : std::initializer_list<IUnknown*>{pDownloadManager, pCombineManager, pTranscodeManager,
                                                               pUpdateMonitor, pThumbnailDownloadManager})
        m_access.ShareWebService(pService);
}

AppController::~AppController()
{
    Stop(-1);
    if (m_pDownloadManager)
        m_pDownloadManager->SetDownloadEventListener(nullptr);
    if (m_pCombineManager)
        m_pCombineManager->SetCombineEventListener(nullptr);
    if (m_pTranscodeManager)
        m_pTranscodeManager->SetTranscodeEventListener(nullptr);
    if (m_pUpdateMonitor)
        m_pUpdateMonitor->SetUpdateMonitorEventListener(nullptr);
    if (m_pThumbnailDownloadManager)
        m_pThumbnailDownloadManager->SetDownloadEventListener(nullptr);
    m_pDownloadManager.Reset();
    m_pCombineManager.Reset();
    m_pTranscodeManager.Reset();
    m_pUpdateMonitor.Reset();
    m_pThumbnailDownloadManager.Reset();
    // The log manager outlives the controller: once SetCallback returns, no
    // record is being passed on and none will be.
    if (m_pLogSink)
    {
        m_pLogSink->SetCallback(nullptr, nullptr);
        if (m_pLogManager)
            m_pLogManager->RemoveLogSink(m_pLogSink, 0);
    }
}

HRESULT AppController::UpdateShotMetadata(int shotNumber, const ShotMetadataUpdateInfo& info)
{
    return m_metadata.UpdateShotMetadata(shotNumber, info);
}

HRESULT AppController::GetShotMetadata(int shotNumber, ShotMetadata& metadata)
{
    return m_metadata.GetShotMetadata(shotNumber, metadata);
}

HRESULT AppController::GetDownloadedClipFiles(int shotNumber, std::vector<std::string>& files)
{
    return m_files.GetDownloadedClipFiles(shotNumber, files);
}

HRESULT AppController::GetDownloadedDirPath(int shotNumber, std::string& path)
{
    return m_files.GetDownloadedDirPath(shotNumber, path);
}

HRESULT AppController::GetCombinedDirPath(int shotId, std::string& path)
{
    return m_files.GetCombinedDirPath(shotId, path);
}

HRESULT AppController::GetCombinedShotPath(int shotId, std::string& path)
{
    return m_files.GetCombinedShotPath(shotId, path);
}

HRESULT AppController::GetTranscodedDirPath(int shotId, std::string& path)
{
    return m_files.GetTranscodedDirPath(shotId, path);
}

HRESULT AppController::GetTranscodedShotPath(int shotId, std::string& path)
{
    return m_files.GetTranscodedShotPath(shotId, path);
}

HRESULT AppController::GetLogFolder(std::string& path)
{
    return m_files.GetLogFolder(path);
}
