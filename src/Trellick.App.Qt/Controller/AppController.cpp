#include "Controller/AppController.h"

using namespace Trellick;
using namespace Trellick::Model::Service;

AppController::AppController(IViewController* pViewController, appfw::logging::ILogManager* pLogManager,
                             appfw::logging::ICallbackLogSink* pLogSink, appfw::io::IFileOperation* pFileOperation,
                             SDK::IWebService* pWebService, Model::Repository::IProxyRepository* pRepository,
                             IProxyDownloadManager* pDownloadManager, IProxyCombineManager* pCombineManager,
                             IProxyTranscodeManager* pTranscodeManager, IProxyUpdateMonitor* pUpdateMonitor,
                             IThumbnailDownloadManager* pThumbnailDownloadManager)
    : m_context(pViewController, pFileOperation, pWebService, pRepository, pDownloadManager, pCombineManager,
                pTranscodeManager, pUpdateMonitor, pThumbnailDownloadManager),
      m_pLogManager(pLogManager)
{
    if (m_pLogManager)
        m_logger.SetLogManager(m_pLogManager, "AppController");
    if (m_pLogManager && pLogSink != nullptr)
    {
        pLogSink->SetCallback(&AppController::LogCallbackProc, this);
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
    if (m_context.pDownloadManager)
        m_context.pDownloadManager->SetDownloadEventListener(nullptr);
    if (m_context.pCombineManager)
        m_context.pCombineManager->SetCombineEventListener(nullptr);
    if (m_context.pTranscodeManager)
        m_context.pTranscodeManager->SetTranscodeEventListener(nullptr);
    if (m_context.pUpdateMonitor)
        m_context.pUpdateMonitor->SetUpdateMonitorEventListener(nullptr);
    if (m_context.pThumbnailDownloadManager)
        m_context.pThumbnailDownloadManager->SetDownloadEventListener(nullptr);
    m_context.pDownloadManager.Reset();
    m_context.pCombineManager.Reset();
    m_context.pTranscodeManager.Reset();
    m_context.pUpdateMonitor.Reset();
    m_context.pThumbnailDownloadManager.Reset();
    // The log manager outlives the controller: once SetCallback returns, no
    // record is being passed on and none will be.
    if (m_pLogSink)
    {
        m_pLogSink->SetCallback(nullptr, nullptr);
        if (m_pLogManager)
            m_pLogManager->RemoveLogSink(m_pLogSink, 0);
    }
}

void AppController::LogCallbackProc(appfw::logging::LogLevel level, const appfw::logging::DateTime& time,
                                    const char* name, const char* message, void* pContext)
{
    static_cast<AppController*>(pContext)->m_context.pViewController->AddLog(level, time, name, message);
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
