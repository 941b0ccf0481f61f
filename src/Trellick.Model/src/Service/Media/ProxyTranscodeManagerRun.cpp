#include "Service/Media/ProxyTranscodeManager.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "Service/Media/JobQueue.h"
#include "Service/Media/ProxyShotTranscode.h"
#include "ThreadName.h"
#include "Trellick/Model/ModelResult.h"
#include "comptr.h"

// The service thread: the pool of transcode workers fed from the request
// queue, and the monitor thread that hands on the waiting requests of shots
// no longer being combined.
namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

constexpr auto kCycle = std::chrono::milliseconds(100);
constexpr auto kNoWorkWait = std::chrono::seconds(1);
constexpr auto kMonitorStep = std::chrono::seconds(1);

} // namespace

bool ProxyTranscodeManager::HasUnrecorded()
{
    std::lock_guard<std::mutex> lock(m_rowMutex);
    return !m_unrecorded.empty();
}

HRESULT ProxyTranscodeManager::OnRun()
{
    std::thread monitor(&ProxyTranscodeManager::WaitingTranscodeMonitorThread, this);

    JobQueue<ShotTranscodeRequest, ProxyShotTranscode>::Hooks hooks;
    hooks.stopRequested = [this] { return IsStopRequested(); };
    // With no transcode running, waiting nor to be recorded the loop waits
    // for a request (the queue wakes it); the outcomes that could not be
    // written are tried again after each wait.
    hooks.wait = [this](bool idle) {
        if (idle && !HasUnrecorded())
            WaitForWork(kNoWorkWait);
        else
            WaitForStop(kCycle);
        RetryUnrecorded();
    };
    hooks.start = [this](ProxyShotTranscode& worker, const ShotTranscodeRequest& request) {
        if (StartShotTranscode(&worker, request.shotId, request.force, request.transType) == S_OK)
            return true;
        std::lock_guard<std::mutex> lock(m_rowMutex);
        m_activeShots.erase(request.shotId);
        return false;
    };
    // Recorded for the shot the worker was given, also when it could not read its row.
    hooks.finish = [this](ProxyShotTranscode& worker) {
        const auto& result = worker.Result();
        if (result.hr < 0)
            LOG_ERROR(m_log, "Failed to transcode.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(result.hr),
                      result.shotId, result.shotNumber.c_str());
        const HRESULT hr = FinishShotTranscode(worker.ShotId(), result.hr, result.fileName.c_str(), result.transType);
        if (FAILED(hr))
            LOG_ERROR(m_log, "Failed to finish ranscode.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(hr),
                      result.shotId, result.shotNumber.c_str());
    };
    hooks.stopped = [this](ProxyShotTranscode& worker) {
        const auto& result = worker.Result();
        FinishShotTranscode(worker.ShotId(), result.hr, result.fileName.c_str(), result.transType);
    };
    m_jobs.Run(
        CopySettings().parallelTranscodes, "ProxyShotTranscode",
        [this](const char* name) { return std::make_unique<ProxyShotTranscode>(*this, name); }, LogManager(), hooks);
    monitor.join();

    // Outcomes still not written are left to the resets, here and at the next start.
    RetryUnrecorded();
    {
        std::lock_guard<std::mutex> lock(m_rowMutex);
        m_unrecorded.clear();
    }
    const HRESULT hr = ResetUnfinishedRows();
    RemoveWorkFolder();
    return hr;
}

void ProxyTranscodeManager::WaitingTranscodeMonitorThread()
{
    ThreadName::SetCurrent("TranscodeWaits");
    const int periodSec = std::max(1, CopySettings().monitoringIntervalSec);
    // The machine's running time: setting the wall clock back or forward does
    // not hold the waiting requests back nor hurry them.
    auto reference = std::chrono::steady_clock::now();
    bool first = true;
    while (!IsStopRequested())
    {
        auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - reference);
        if (first || elapsed.count() > periodSec * 1000LL)
        {
            first = false;
            RunWaitingPass();
            reference = std::chrono::steady_clock::now();
            elapsed = std::chrono::milliseconds(0);
        }
        // The one-second steps up to the next pass, slept in one wait.
        const long long dueInMs = periodSec * 1000LL - elapsed.count();
        if (WaitForStop(kMonitorStep * std::max(1LL, (dueInMs + 999) / 1000)))
            return;
    }
}

void ProxyTranscodeManager::RunWaitingPass()
{
    IProxyRepository* pRepository = m_repository.Get();
    std::vector<ShotTranscodeRequest> setAside;
    ShotTranscodeRequest request;
    while (m_waitingQueue.GetRequest(request))
    {
        ComPtr<IProxyDownloadShotData> row;
        const HRESULT hr = pRepository->GetDownloadShot(request.shotId, &row);
        if (FAILED(hr))
        {
            LOG_WARN(m_log, "Failed to query shot data.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                     static_cast<int>(request.shotId));
            continue;
        }
        // A shot still being combined, or about to be, waits for a later pass;
        // so does a shot whose row is missing.
        if (!row || row->Status() == ShotStatus::Combining || row->Status() == ShotStatus::Requested)
        {
            setAside.push_back(request);
            continue;
        }
        const HRESULT added = AddShotTranscodeRequest(request.shotId, request.force, false, request.transType);
        if (FAILED(added))
            LOG_WARN(m_log, "Failed to add shot transcode request.(0x%08X) : Shot=%lld(%s)",
                     static_cast<unsigned>(added), request.shotId,
                     ProxyDownloadShotData::GetShotNumber(row.Get()).c_str());
    }
    for (const auto& waiting : setAside)
        m_waitingQueue.AddRequest(waiting, false);
}

} // namespace Trellick::Model::Service
