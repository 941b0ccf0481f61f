#include "Controller/AppController.h"

#include <chrono>

#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"

using namespace Trellick;
using namespace Trellick::Model::Service;

namespace {

// The control loop's waits (the login retry, the downloaded-file check) are
// measured on the monotonic clock: setting the wall clock neither shortens nor
// lengthens them.
long long MonotonicMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

AppController::AppController(IViewController* pViewController)
    : m_pViewController(pViewController), m_clock(MonotonicMicroseconds)
{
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

    Take(pObject, appfw::io::IID_IFileOperation, m_pFileOperation);
    Take(pObject, SDK::IID_IWebService, m_pWebService);
    Take(pObject, Model::Repository::IID_IProxyRepository, m_pRepository);
    if (Take(pObject, IID_IProxyDownloadManager, m_pDownloadManager))
        m_pDownloadManager->SetDownloadEventListener(this);
    if (Take(pObject, IID_IProxyCombineManager, m_pCombineManager))
        m_pCombineManager->SetCombineEventListener(this);
    if (Take(pObject, IID_IProxyTranscodeManager, m_pTranscodeManager))
        m_pTranscodeManager->SetTranscodeEventListener(this);
    if (Take(pObject, IID_IProxyUpdateMonitor, m_pUpdateMonitor))
        m_pUpdateMonitor->SetUpdateMonitorEventListener(this);
    if (Take(pObject, IID_IThumbnailDownloadManager, m_pThumbnailDownloadManager))
        m_pThumbnailDownloadManager->SetDownloadEventListener(this);

    // The services use the controller's web service, which the control loop logs in.
    ComPtr<IZephrantWebServiceSetter> pSetter;
    if (m_pWebService &&
        SUCCEEDED(pObject->QueryInterface(IID_IZephrantWebServiceSetter, reinterpret_cast<void**>(&pSetter))))
        pSetter->SetZephrantWebService(m_pWebService);
}

void AppController::LogCallbackProc(appfw::logging::LogLevel level, const appfw::logging::DateTime& time,
                                    const char* name, const char* message, void* pContext)
{
    static_cast<AppController*>(pContext)->m_pViewController->AddLog(level, time, name, message);
}

ShotFilterSettings AppController::GetRequestedShotFilter(ShotListRequest& request)
{
    std::lock_guard<std::mutex> lock(request.mutex);
    return request.filter;
}
