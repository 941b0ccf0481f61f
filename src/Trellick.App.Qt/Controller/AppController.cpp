#include "Controller/AppController.h"

#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"

using namespace Trellick;
using namespace Trellick::Model::Service;

namespace {

// Stores pObject's interface iid in member when member is still empty.
template <class T>
bool Take(IUnknown* pObject, const GUID& iid, ComPtr<T>& member)
{
    if (member)
        return false;
    T* pInterface = nullptr;
    if (FAILED(pObject->QueryInterface(iid, reinterpret_cast<void**>(&pInterface))))
        return false;
    member.Attach(pInterface);
    return true;
}

} // namespace

AppController::AppController(IViewController* pViewController) : m_context(pViewController) {}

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

void AppController::SetInterface(IUnknown* pObject)
{
    if (pObject == nullptr)
        return;
    if (Take(pObject, appfw::logging::IID_ILogManager, m_pLogManager))
        m_logger.SetLogManager(m_pLogManager, "AppController");

    ComPtr<appfw::logging::ICallbackLogSink> pSink;
    if (m_pLogManager && !m_pLogSink &&
        SUCCEEDED(pObject->QueryInterface(appfw::logging::IID_ICallbackLogSink, reinterpret_cast<void**>(&pSink))))
    {
        pSink->SetCallback(&AppController::LogCallbackProc, this);
        m_pLogManager->AddLogSink(pSink, 0);
        m_pLogSink = pSink;
    }

    Take(pObject, appfw::io::IID_IFileOperation, m_context.pFileOperation);
    Take(pObject, SDK::IID_IWebService, m_context.pWebService);
    Take(pObject, Model::Repository::IID_IProxyRepository, m_context.pRepository);
    if (Take(pObject, IID_IProxyDownloadManager, m_context.pDownloadManager))
        m_context.pDownloadManager->SetDownloadEventListener(this);
    if (Take(pObject, IID_IProxyCombineManager, m_context.pCombineManager))
        m_context.pCombineManager->SetCombineEventListener(this);
    if (Take(pObject, IID_IProxyTranscodeManager, m_context.pTranscodeManager))
        m_context.pTranscodeManager->SetTranscodeEventListener(this);
    if (Take(pObject, IID_IProxyUpdateMonitor, m_context.pUpdateMonitor))
        m_context.pUpdateMonitor->SetUpdateMonitorEventListener(this);
    if (Take(pObject, IID_IThumbnailDownloadManager, m_context.pThumbnailDownloadManager))
        m_context.pThumbnailDownloadManager->SetDownloadEventListener(this);

    // The services use the controller's web service, which the control loop logs in.
    ComPtr<IZephrantWebServiceSetter> pSetter;
    if (m_context.pWebService &&
        SUCCEEDED(pObject->QueryInterface(IID_IZephrantWebServiceSetter, reinterpret_cast<void**>(&pSetter))))
        pSetter->SetZephrantWebService(m_context.pWebService);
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
