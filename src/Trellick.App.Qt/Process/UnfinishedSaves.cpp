/*
 * Runs saves on threads of their own and keeps a shared future of each in one mutex-guarded list.
 * Start enters the future before it launches the thread; WaitForAll waits on a copy of the list.
 * Finished entries are dropped at the next Start.
 */
#include "Process/UnfinishedSaves.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

// Made on first use and never destroyed: an end of the program may look at
// them while static objects go.
struct Saves
{
    std::mutex mutex;
    std::vector<std::shared_future<void>> returned;
};

Saves& TheSaves()
{
    static Saves* const pSaves = new Saves();
    return *pSaves;
}

bool IsReady(const std::shared_future<void>& returned)
{
    return returned.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

std::future<void> UnfinishedSaves::Start(std::function<void()> save)
{
    std::packaged_task<void()> task(std::move(save));
    std::shared_future<void> returned = task.get_future().share();
    {
        Saves& saves = TheSaves();
        std::lock_guard<std::mutex> lock(saves.mutex);
        saves.returned.erase(std::remove_if(saves.returned.begin(), saves.returned.end(), IsReady),
                             saves.returned.end());
        saves.returned.push_back(returned);
    }
    return std::async(std::launch::async, [task = std::move(task), returned]() mutable {
        task();
        // The task stores an exception in its future instead of throwing; get() rethrows it into
        // the future the caller holds.
        returned.get();
    });
}

bool UnfinishedSaves::WaitForAll(int limitMs)
{
    // One deadline serves all saves: with 1000 ms, a first save that takes 700 leaves 300 for the
    // rest.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    Saves& saves = TheSaves();
    std::vector<std::shared_future<void>> returned;
    {
        std::lock_guard<std::mutex> lock(saves.mutex);
        returned = saves.returned;
    }
    return std::all_of(returned.begin(), returned.end(), [&deadline](const std::shared_future<void>& save) {
        return save.wait_until(deadline) == std::future_status::ready;
    });
}
