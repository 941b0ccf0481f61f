#include "Process/LeftWorkers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "appfw/AppFramework.h"

namespace {

struct LeftWorker
{
    std::thread worker;
    std::future<void> ended;
};

// Made on first use and never destroyed: the exit handler uses them after
// static objects may have gone.
struct Held
{
    std::mutex mutex;
    std::vector<LeftWorker> workers;
    bool joinAtExit = false;
};

Held& TheHeld()
{
    static Held* const pHeld = new Held();
    return *pHeld;
}

} // namespace

void LeftWorkers::Install()
{
    AppFramework_SetLeftWorkerHandler(&LeftWorkers::Hold);
}

void LeftWorkers::Hold(std::thread worker, std::future<void> ended)
{
    Held& held = TheHeld();
    std::lock_guard<std::mutex> lock(held.mutex);
    // Registered while the process ends its work, after every static object
    // that exists by then: the handler runs before their destruction.
    // on_exit, unlike atexit, hands the handler the status the process ends with.
    if (!held.joinAtExit)
        held.joinAtExit = ::on_exit(&LeftWorkers::JoinAtExit, nullptr) == 0;
    // Those that have ended are joined, so that a long run that leaves many
    // keeps neither their threads nor their stacks.
    const auto endedNow = [](LeftWorker& left) {
        if (left.ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        left.worker.join();
        return true;
    };
    held.workers.erase(std::remove_if(held.workers.begin(), held.workers.end(), endedNow), held.workers.end());
    held.workers.push_back({std::move(worker), std::move(ended)});
}

void LeftWorkers::JoinAtExit(int status, void*)
{
    Held& held = TheHeld();
    std::lock_guard<std::mutex> lock(held.mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitLimitMs);
    for (LeftWorker& left : held.workers)
    {
        if (left.ended.wait_until(deadline) != std::future_status::ready)
        {
            std::fflush(nullptr);
            std::_Exit(status);
        }
        left.worker.join();
    }
    held.workers.clear();
}
