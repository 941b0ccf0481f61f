/*
 * Wires the controller's services together, takes them apart again, and passes metadata and file
 * queries on to the parts that answer them. The constructor hands the parts holders that are still
 * empty; SetInterface then fills these one object at a time and registers the controller as
 * listener of the services it takes. Log records go past the controller, from the callback sink
 * straight to the view. The destructor works in the opposite direction: it stops the threads,
 * detaches the listeners, releases the services and lastly unhooks the sink.
 */
#include "Controller/AppController.h"

using namespace Trellick;
using namespace Trellick::Model::Service;

namespace {

// Log records reach the view's log panel; the context is the view.
void PassLogToView(appfw::logging::LogLevel level, const appfw::logging::DateTime& time, const char* name,
                   const char* message, void* pContext)
{
    // The context must be passed as exactly an IViewController*, as SetInterface does: the void*
    // drops the type, so a pointer to another type would compile and fail here.
    static_cast<IViewController*>(pContext)->AddLog(level, time, name, message);
}

// Stores pObject's interface iid in member when member is still empty.
template <class T>
bool Take(IUnknown* pObject, const GUID& iid, ComPtr<T>& member)
{
    // The first object wins. False also tells the caller to skip its follow-up, so an object
    // offered twice is not registered with twice.
    if (member)
        return false;
    T* pInterface = nullptr;
    // Failure is an ordinary answer here: an object is tried against holders it has nothing to do
    // with.
    if (FAILED(pObject->QueryInterface(iid, reinterpret_cast<void**>(&pInterface))))
        return false;
    // QueryInterface has already counted this reference; Attach takes it over without adding
    // another.
    member.Attach(pInterface);
    return true;
}

} // namespace

// Members are built in the order the header declares them, not the order of this list. A part
// handed to another must therefore be declared before it, as m_serviceSettings is before
// m_downloadServices.
AppController::AppController(IViewController* pViewController)
    : m_pViewController(pViewController), m_downloadState(m_pDownloadManager),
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
      m_downloadReasons(pViewController),
      m_loop(m_appSettings, m_networkSettings, m_downloadState, pViewController, m_login, m_downloadServices,
             m_networkServices, m_shotList, m_statusReset, m_downloadedList, m_fileCheck, m_logger)
{
}

AppController::~AppController()
{
    // Must come first: running threads may still use the holders emptied below.
    Stop(-1);
    // A holder is null if its object was never wired. The listener is a plain pointer to this
    // controller, so it is cleared before the release, in case someone else keeps the service
    // alive.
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
    // Released by hand while the parts, which refer to these same holders, still exist.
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
    // Bound only once the log manager is there; kept so that the destructor
    // can detach it.
    ComPtr<appfw::logging::ICallbackLogSink> pSink;
    // A sink offered before the log manager is not remembered and would have to be offered again.
    if (m_pLogManager && !m_pLogSink &&
        SUCCEEDED(pObject->QueryInterface(appfw::logging::IID_ICallbackLogSink, reinterpret_cast<void**>(&pSink))))
    {
        // Set before the sink is added, so that the first record already reaches the view.
        pSink->SetCallback(&PassLogToView, m_pViewController);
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
    // Runs on each call, whether or not a holder was filled.
    m_access.ShareWebService(pObject);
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

// Keyed by shot ID, unlike the download queries above, which take the shot number. Both are int,
// so the compiler does not catch a mix-up.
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
