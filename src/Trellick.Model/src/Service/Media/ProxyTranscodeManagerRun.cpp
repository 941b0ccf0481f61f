#include "Service/Media/ProxyTranscodeManager.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <list>
#include <memory>
#include <thread>
#include <vector>

#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "Service/Media/ProxyShotTranscode.h"
#include "Service/Util/ThreadName.h"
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
    const ProxyTranscodeSettings settings = CopySettings();
    const int count = settings.parallelTranscodes < 1 ? 1 : settings.parallelTranscodes;
    std::vector<std::unique_ptr<ProxyShotTranscode>> workers;
    std::deque<ProxyShotTranscode*> idle;
    std::list<ProxyShotTranscode*> running;
    for (int i = 1; i <= count; ++i)
    {
        const std::string name = "ProxyShotTranscode(" + std::to_string(i) + ")";
        workers.push_back(std::make_unique<ProxyShotTranscode>(*this, name.c_str()));
        workers.back()->SetLogManager(LogManager());
        idle.push_back(workers.back().get());
    }

    std::thread monitor(&ProxyTranscodeManager::WaitingTranscodeMonitorThread, this);

    // Recorded for the shot the worker was given, also when it could not read its row.
    auto finish = [this](ProxyShotTranscode* pWorker) {
        const auto& result = pWorker->Result();
        if (result.hr < 0)
            LOG_ERROR(m_log, "Failed to transcode.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(result.hr),
                      result.shotId, result.shotNumber.c_str());
        const HRESULT hr =
            FinishShotTranscode(pWorker->ShotId(), result.hr, result.fileName.c_str(), result.transType);
        if (FAILED(hr))
            LOG_ERROR(m_log, "Failed to finish ranscode.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(hr),
                      result.shotId, result.shotNumber.c_str());
    };

    while (!IsStopRequested())
    {
        RetryUnrecorded();
        ShotTranscodeRequest request;
        if (!idle.empty() && m_transcodeQueue.GetRequest(request))
        {
            ProxyShotTranscode* pWorker = idle.front();
            if (StartShotTranscode(pWorker, request.shotId, request.force, request.transType) == S_OK)
            {
                idle.pop_front();
                running.push_back(pWorker);
            }
            else
            {
                std::lock_guard<std::mutex> lock(m_rowMutex);
                m_activeShots.erase(request.shotId);
            }
        }
        for (auto it = running.begin(); it != running.end();)
        {
            if (!(*it)->IsFinished())
            {
                ++it;
                continue;
            }
            finish(*it);
            idle.push_back(*it);
            it = running.erase(it);
        }
        // With no transcode running, waiting nor to be recorded the loop waits
        // for a request (the queue wakes it).
        if (running.empty() && m_transcodeQueue.GetCount() == 0 && !HasUnrecorded())
            WaitForWork(kNoWorkWait);
        else
            WaitForStop(kCycle);
    }

    // All are told at once, so that they end side by side, not one after another.
    for (ProxyShotTranscode* pWorker : running)
        pWorker->RequestStop();
    for (ProxyShotTranscode* pWorker : running)
    {
        while (pWorker->Stop(200) == MODEL_E_TIMEOUT)
        {
        }
        const auto& result = pWorker->Result();
        FinishShotTranscode(pWorker->ShotId(), result.hr, result.fileName.c_str(), result.transType);
    }
    running.clear();
    idle.clear();
    workers.clear();
    monitor.join();

    // Outcomes still not written are left to the resets, here and at the next start.
    RetryUnrecorded();
    {
        std::lock_guard<std::mutex> lock(m_rowMutex);
        m_unrecorded.clear();
    }
    return ResetUnfinishedRows();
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
