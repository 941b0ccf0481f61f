/*
 * Queues thumbnail requests, lets a pool of ffmpeg workers handle them, and tells a listener when
 * a finished run has left its picture on disk. Requests enter m_jobs through CreateThumbnail or
 * AddCreateRequest; OnRun then drives that queue with hooks that start a worker and collect its
 * result. ServiceMutex guards the settings, which may change while the service runs, so readers
 * take a copy. The listener can change only while the service is stopped, which lets the finish
 * step use it without the lock.
 */
#include "Service/Media/ThumbnailCreateManager.h"

#include <chrono>
#include <exception>
#include <memory>

#include <QFileInfo>
#include <QString>

#include "Service/Media/ThumbnailCreator.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

namespace {

constexpr auto kTurn = std::chrono::seconds(1);

// Serves both ends of a job: a file found beforehand makes the request needless, and a file found
// afterwards is what gets announced. A directory of that name does not count.
bool IsRegularFile(const std::string& path)
{
    if (path.empty())
        return false;
    const QFileInfo info(QString::fromStdString(path));
    return info.exists() && info.isFile();
}

} // namespace

ThumbnailCreateManager::ThumbnailCreateManager() : NetworkServiceBase("ThumbnailCreateManager") {}

ThumbnailCreateManager::~ThumbnailCreateManager()
{
    // OnRun belongs to this class: end the service thread before the members go.
    Stop(-1);
}

Unknown* ThumbnailCreateManager::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    *pHr = S_OK;
    return new ThumbnailCreateManager();
}

HRESULT ThumbnailCreateManager::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid == IID_IThumbnailCreateManager)
        return GetInterface(static_cast<IThumbnailCreateManager*>(this), ppOut);
    return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ThumbnailCreateManager::SetCreateSettings(const ThumbnailCreateSettings& settings)
{
    // A rejected call leaves the earlier settings in place.
    if (settings.workDirectory.empty() || settings.ffmpegPath.empty())
        return MODEL_E_SETTINGS;
    std::lock_guard<std::mutex> lock(ServiceMutex());
    m_settings = settings;
    return S_OK;
}

// Takes no lock, because CreateThumbnail calls it with ServiceMutex held and std::mutex is not
// recursive: locking that mutex here would deadlock.
HRESULT ThumbnailCreateManager::AddCreateRequest(long long fileId, std::string inputPath, std::string outputPath)
{
    // A picture that is already there ends the request here, with S_OK but no job and no listener
    // call.
    if (IsRegularFile(outputPath))
        return S_OK;
    ThumbnailCreateRequest request;
    request.fileId = fileId;
    request.inputPath = std::move(inputPath);
    request.outputPath = std::move(outputPath);
    m_jobs.Requests().AddRequest(std::move(request), false);
    return S_OK;
}

HRESULT ThumbnailCreateManager::SetCreateRequestEventListener(IThumbnailCreateEventListener* pListener)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // FinishThumbnailCreate reads m_pListener without the lock, so the pointer must not change
    // while the service is in any other status.
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_pListener = pListener;
    return S_OK;
}

HRESULT ThumbnailCreateManager::CreateThumbnail(long long fileId, const char* inputPath, const char* outputPath)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Running)
        return MODEL_E_INVALID_STATE;
    // Must come before the call below, which builds a std::string from each pointer; that is
    // undefined for null.
    if (inputPath == nullptr || outputPath == nullptr)
        return E_POINTER;
    return AddCreateRequest(fileId, inputPath, outputPath);
}

// Locks ServiceMutex itself, so a caller must not already hold it.
ThumbnailCreateSettings ThumbnailCreateManager::GetThumbnailCreateSettings()
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    return m_settings;
}

void ThumbnailCreateManager::OnSetLogManager(appfw::logging::ILogManager* /*pManager*/) {}

HRESULT ThumbnailCreateManager::OnStart()
{
    // The settings may change in any status.
    const std::string workDirectory = GetThumbnailCreateSettings().workDirectory;
    std::shared_ptr<appfw::io::IFileOperation> pFile;
    try
    {
        pFile = Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
    }
    catch (const std::exception&)
    {
    }
    // Reached both when the container throws and when it returns an empty pointer.
    if (!pFile)
    {
        LOG_ERROR(m_log, "Failed to create working directory.(0x%08X) : Path=%s", static_cast<unsigned>(E_FAIL),
                  workDirectory.c_str());
        return E_FAIL;
    }
    // Compared with S_OK and not tested with SUCCEEDED, which would also accept S_FALSE.
    if (pFile->IsExistDirectory(workDirectory.c_str()) != S_OK)
    {
        const HRESULT hr = pFile->CreateDirectory(workDirectory.c_str());
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to create working directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                      workDirectory.c_str());
            return hr;
        }
    }
    return S_OK;
}

HRESULT ThumbnailCreateManager::OnStop()
{
    return S_OK;
}

HRESULT ThumbnailCreateManager::OnRun()
{
    // The pool size is read once, when Run is called below, so a new parallelCreates counts from
    // the next start. The paths in the settings are read again by the worker for each request.
    JobQueue<ThumbnailCreateRequest, ThumbnailCreator>::Hooks hooks;
    hooks.stopRequested = [this] { return IsStopRequested(); };
    // One turn a second: requests do not wake the loop.
    hooks.wait = [this](bool /*idle*/) { WaitForStop(kTurn); };
    hooks.start = [this](ThumbnailCreator& worker, const ThumbnailCreateRequest& request) {
        return SUCCEEDED(StartThumbnailCreate(&worker, request.fileId, request.inputPath, request.outputPath));
    };
    hooks.finish = [this](ThumbnailCreator& worker) {
        const ThumbnailCreator::CreateResult& outcome = worker.GetCreateResult();
        if (FAILED(outcome.hr))
            LOG_ERROR(m_log, "Failed to create thumbnail.(0x%08X) : FileID=%lld(%s)", static_cast<unsigned>(outcome.hr),
                      outcome.fileId, outcome.outputPath.c_str());
        // Called for failed runs too: their output path is empty, so the file test fails and the
        // listener hears nothing.
        FinishThumbnailCreate(outcome.fileId, outcome.hr, outcome.outputPath.c_str());
    };
    // The pictures of runs that a stop ended are not announced.
    m_jobs.Run(
        GetThumbnailCreateSettings().parallelCreates, "ThumbnailCreator",
        [this](const char* name) { return std::make_unique<ThumbnailCreator>(*this, name); }, LogManager(), hooks);
    return S_OK;
}

HRESULT ThumbnailCreateManager::StartThumbnailCreate(ThumbnailCreator* pWorker, long long fileId,
                                                     std::string inputPath, std::string outputPath)
{
    // The request fields may only be replaced while the worker has no thread, so an earlier run is
    // ended first. The order Stop, SetRequest, Start must stay.
    pWorker->Stop(-1);
    pWorker->SetRequest(fileId, inputPath, outputPath);
    const HRESULT hr = pWorker->Start();
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to start thumbnail create. : FileID=%lld", fileId);
        return hr;
    }
    return S_OK;
}

// The file on disk decides whether the listener is called; hr plays no part.
HRESULT ThumbnailCreateManager::FinishThumbnailCreate(long long fileId, HRESULT /*hr*/, const char* outputPath)
{
    const bool exists = outputPath != nullptr && IsRegularFile(outputPath);
    if (!exists)
        return S_FALSE;
    if (m_pListener != nullptr)
        m_pListener->OnThumbnailCreateCompleted(fileId);
    return S_OK;
}

} // namespace Trellick::Model::Service
