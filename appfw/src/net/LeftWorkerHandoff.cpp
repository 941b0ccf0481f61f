/*
 * Passes a thread and the future of its end to the handler held in one process-wide atomic
 * pointer; while that is null, detaches the thread and drops the future.
 */
#include "net/LeftWorkerHandoff.h"

#include <atomic>

#include "appfw/AppFramework.h"

namespace appfw::net {

namespace {

std::atomic<AppFramework_LeftWorkerHandler> g_handler{nullptr};

} // namespace

void LeftWorkerHandoff::Leave(std::thread worker, std::future<void> ended)
{
    if (const AppFramework_LeftWorkerHandler handler = g_handler.load())
        handler(std::move(worker), std::move(ended));
    else
        worker.detach();
}

} // namespace appfw::net

void AppFramework_SetLeftWorkerHandler(AppFramework_LeftWorkerHandler handler)
{
    appfw::net::g_handler.store(handler);
}
