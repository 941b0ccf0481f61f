/*
 * Queues thumbnail requests and, on the service thread, hands them to a fixed pool of workers,
 * telling the listener of each thumbnail that reaches the disk. Settings and listener can change
 * only while the service is stopped, which lets the run loop and the workers read them without a
 * lock. Requests can be added at any time, because adding does not look at the status. Starting
 * needs a URL and a directory and connects the web service before the loop creates its workers.
 * The loop alternates between giving out requests and collecting finished downloads.
 */
#include "Service/Thumbnail/ThumbnailDownloadManager.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <system_error>
#include <vector>

#include "ModelUtil.h"
#include "Path.h"
#include "Service/Thumbnail/ThumbnailDownloader.h"
#include "Trellick/Model/ModelResult.h"
#include "ZephrantUtil.h"
#include "util/String.h"

namespace Trellick::Model::Service {

namespace {

// The pause between two looks at the running downloads.
constexpr int kPollMs = 100;
constexpr auto kNoWorkWait = std::chrono::seconds(1);

// The error_code form reports an unreadable or missing path as false instead of throwing on the
// service thread.
bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

} // namespace

ThumbnailDownloadManager::ThumbnailDownloadManager() : NetworkServiceBase("ThumbnailDownloadManager")
{
    m_requests.NotifyOnAdd(&WorkArrived());
}

ThumbnailDownloadManager::~ThumbnailDownloadManager()
{
    // Stop has to run here, while this class's members and its OnStop override still exist; in the
    // base destructor both would be gone under a running thread.
    Stop(-1);
    m_webService.Set(nullptr);
}

Unknown* ThumbnailDownloadManager::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    Unknown* pManager = new (std::nothrow) ThumbnailDownloadManager();
    if (pHr != nullptr)
        *pHr = pManager != nullptr ? S_OK : E_OUTOFMEMORY;
    return pManager;
}

HRESULT ThumbnailDownloadManager::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid == IID_IThumbnailDownloadManager)
        return GetInterface(static_cast<IThumbnailDownloadManager*>(this), ppOut);
    if (iid == IID_IZephrantWebServiceSetter)
        return GetInterface(static_cast<IZephrantWebServiceSetter*>(this), ppOut);
    return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

// Both the URL and the directory are required; the settings are refused unless the service is
// stopped.
HRESULT ThumbnailDownloadManager::SetDownloadSettings(const ThumbnailDownloadSettings& settings)
{
    if (settings.url.empty() || settings.thumbnailDirectory.empty())
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_settings = settings;
    return S_OK;
}

// Takes the shot number from the entry's title and the URL from its icon, then passes them to the
// overload below. An entry missing any of these, or a usable file name, is refused with
// E_INVALIDARG and nothing is queued.
HRESULT ThumbnailDownloadManager::AddDownloadRequest(Trellick::SDK::IShotEntryElement* pEntry)
{
    if (pEntry == nullptr)
        return E_POINTER;
    const char* title = pEntry->GetTitle();
    int shotNumber = 0;
    if (title == nullptr || *title == '\0' || !ModelUtil::ReadShotNumber(title, shotNumber))
        return E_INVALIDARG;

    std::string url;
    Trellick::SDK::IEntryLinkElement* pIcon = pEntry->GetIcon();
    if (pIcon != nullptr && pIcon->GetSrc() != nullptr)
        url = pIcon->GetSrc();
    const std::string fileName = ZephrantUtil::MakeThumbnailFileName(pEntry);
    if (url.empty() || fileName.empty())
        return E_INVALIDARG;
    return AddDownloadRequest(shotNumber, url.c_str(), fileName.c_str());
}

HRESULT ThumbnailDownloadManager::AddDownloadRequest(int shotNumber, const char* url, const char* fileName)
{
    if (url == nullptr || fileName == nullptr)
        return E_POINTER;
    if (*url == '\0' || *fileName == '\0')
        return E_INVALIDARG;
    // The name comes from the service: it must stay one plain name inside the
    // thumbnail directory.
    const std::string safeName = util::Path::toFolderName(fileName);
    // Cleaning can leave nothing of a name, and an empty name would make the target the directory
    // itself.
    if (safeName.empty())
        return E_INVALIDARG;
    m_requests.AddRequest(ThumbnailDownloadRequest{shotNumber, url, safeName}, false);
    return S_OK;
}

// Takes no reference, so the listener must stay alive for as long as it is set here. Null turns
// notifications off.
HRESULT ThumbnailDownloadManager::SetDownloadEventListener(IThumbnailDownloadEventListener* pListener)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_pListener = pListener;
    return S_OK;
}

HRESULT ThumbnailDownloadManager::SetZephrantWebService(Trellick::SDK::IWebService* pWebService)
{
    return m_webService.Set(pWebService);
}

Trellick::SDK::NetworkSettings ThumbnailDownloadManager::GetZephrantNetworkSetting() const
{
    return MakeNetworkSettings(m_settings.url);
}

// Nothing to pass on here: OnRun gives the log manager to the workers when it creates them.
void ThumbnailDownloadManager::OnSetLogManager(appfw::logging::ILogManager* /*pManager*/) {}

HRESULT ThumbnailDownloadManager::OnStart()
{
    if (m_settings.url.empty() || m_settings.thumbnailDirectory.empty())
        return MODEL_E_INVALID_STATE;
    return m_webService.Connect(GetZephrantNetworkSetting(), m_log);
}

// Runs after the service thread has ended, so the workers have already dropped their own
// references to the web service.
HRESULT ThumbnailDownloadManager::OnStop()
{
    m_webService.ReleaseOwned();
    return S_OK;
}

HRESULT ThumbnailDownloadManager::OnRun()
{
    // A setting of zero or less still gives one worker.
    const int count = m_settings.parallelDownloads > 1 ? m_settings.parallelDownloads : 1;
    std::deque<std::unique_ptr<ThumbnailDownloader>> idle;
    std::deque<RunningDownload> running;
    for (int i = 1; i <= count; ++i)
    {
        char name[64];
        util::String::format(name, sizeof(name), "ThumbnailDownloader(%d)", i);
        // A worker takes its web service reference in its constructor, so the pool is built anew
        // in each run, after OnStart has connected.
        auto pWorker = std::make_unique<ThumbnailDownloader>(*this, name);
        pWorker->SetLogManager(LogManager());
        idle.push_back(std::move(pWorker));
    }

    // Shots share a thumbnail when their entries show the same clip: its file
    // is written by one download at a time, and once it is whole the other
    // shots are told of it without fetching it again.
    std::map<std::string, std::vector<ThumbnailDownloadRequest>> waitingForFile;
    // Lives for one run only: after a restart a file is downloaded again even if it is still on
    // disk.
    std::set<std::string> fetched;
    while (!IsStopRequested())
    {
        ThumbnailDownloadRequest request;
        // The idle test comes first, so that with all workers busy the request stays in the queue
        // instead of being taken out with nobody to serve it.
        if (!idle.empty() && m_requests.GetRequest(request))
        {
            ThumbnailDownloader::DownloadTarget target;
            target.shotNumber = request.shotNumber;
            target.url = request.url;
            target.filePath = util::Path::combine(m_settings.thumbnailDirectory, request.fileName);
            // Having been fetched is not enough, since the file may have been deleted in the
            // meantime; then it is downloaded again.
            if (fetched.count(target.filePath) != 0 && IsRegularFile(target.filePath))
            {
                NotifyCompleted(target.shotNumber, target.filePath);
                continue;
            }
            const bool written = std::any_of(running.begin(), running.end(), [&](const RunningDownload& download) {
                return download.filePath == target.filePath;
            });
            if (written)
            {
                // If shots 5 and 6 both name a.jpg, 5 downloads it and 6 is parked here without
                // using up a worker.
                waitingForFile[target.filePath].push_back(request);
                continue;
            }
            ThumbnailDownloader& worker = *idle.front();
            worker.SetTarget(target);
            const HRESULT hr = worker.Start();
            // S_FALSE passes SUCCEEDED, so it is tested separately; otherwise a worker that did
            // not start would enter the running list.
            if (SUCCEEDED(hr) && hr != S_FALSE)
            {
                running.push_back(RunningDownload{std::move(idle.front()), target.filePath});
                idle.pop_front();
            }
            else
            {
                LOG_ERROR(m_log, "[0x%08X] Failed to start thumbnail download. : ShotNumber=%d, URL=%s, File=%s",
                          static_cast<unsigned>(hr), target.shotNumber, target.url.c_str(),
                          target.filePath.c_str());
            }
            // Goes straight back for the next request, so idle workers fill up before finished
            // ones are collected.
            continue;
        }

        for (auto it = running.begin(); it != running.end();)
        {
            ThumbnailDownloader& worker = *it->pWorker;
            if (!worker.IsFinished())
            {
                ++it;
                continue;
            }
            // This refers to the worker's own result, which its next start overwrites, so it is
            // used up before the worker returns to the pool.
            const ThumbnailDownloader::DownloadResult& result = worker.GetDownloadResult();
            // A cancelled download reports S_FALSE, also a success code, so only S_OK counts as
            // whole.
            const bool whole = result.result == S_OK;
            if (whole)
            {
                fetched.insert(it->filePath);
                NotifyCompleted(result.shotNumber, result.filePath);
            }
            const auto waiting = waitingForFile.find(it->filePath);
            if (waiting != waitingForFile.end())
            {
                // The shots that waited for a download that failed try on their own.
                for (const ThumbnailDownloadRequest& other : waiting->second)
                {
                    if (whole)
                        NotifyCompleted(other.shotNumber, result.filePath);
                    else
                        m_requests.AddRequest(other, true);
                }
                // After a failure the first shot to be retried becomes the new writer, and the
                // others park behind it again.
                waitingForFile.erase(waiting);
            }
            worker.Stop(-1);
            idle.push_back(std::move(it->pWorker));
            it = running.erase(it);
        }
        // With no download running the loop waits for a request (the queue wakes it).
        if (running.empty())
            WaitForWork(kNoWorkWait);
        else
            WaitForStop(std::chrono::milliseconds(kPollMs));
    }

    // Destroying a worker stops it and waits for it, so no download outlives the loop or still
    // uses the manager when OnRun returns.
    running.clear();
    idle.clear();
    // Requests still waiting for a file stay for the next start, as queued ones do.
    for (const auto& file : waitingForFile)
    {
        for (const ThumbnailDownloadRequest& other : file.second)
            m_requests.AddRequest(other, false);
    }
    return S_OK;
}

// Called on the service thread without the service mutex held by this code; the listener pointer
// cannot change during a run.
void ThumbnailDownloadManager::NotifyCompleted(int shotNumber, const std::string& filePath)
{
    if (m_pListener != nullptr)
        m_pListener->OnThumbnailDownloadCompleted(shotNumber, filePath.c_str());
}

} // namespace Trellick::Model::Service
