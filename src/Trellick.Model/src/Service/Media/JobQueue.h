#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Service/Base/RequestQueue.h"
#include "Trellick/Model/ModelResult.h"
#include "appfw/logging/ILogManager.h"

namespace Trellick::Model::Service {

// The queue of a media service and the fixed set of worker tasks (one ffmpeg
// run each) that its service thread feeds from it. Run is the service
// thread's loop; the owner says through Hooks how a request starts a task,
// what a finished task's outcome does, and how the loop waits.
template <class Request, class Task>
class JobQueue
{
public:
    struct Hooks
    {
        std::function<bool()> stopRequested;
        // Between two cycles; idle when no task runs and no request waits.
        std::function<void(bool idle)> wait;
        // true when the task took the request and runs.
        std::function<bool(Task& task, const Request& request)> start;
        // A task that ended while the service runs.
        std::function<void(Task& task)> finish;
        // A task that ran when the service stopped, once it has ended; may be empty.
        std::function<void(Task& task)> stopped;
    };
    using MakeTask = std::function<std::unique_ptr<Task>(const char* name)>;

    RequestQueue<Request>& Requests() { return m_requests; }

    // Makes count tasks (at least one) named "prefix(n)" and runs until
    // stopRequested. Then the running tasks are told to stop all at once, so
    // that they end side by side, and each is waited for.
    void Run(int count, const char* prefix, const MakeTask& make, appfw::logging::ILogManager* pLogManager,
             const Hooks& hooks)
    {
        std::vector<std::unique_ptr<Task>> tasks;
        std::deque<Task*> idle;
        std::list<Task*> running;
        for (int i = 1; i <= std::max(1, count); ++i)
        {
            const std::string name = std::string(prefix) + "(" + std::to_string(i) + ")";
            tasks.push_back(make(name.c_str()));
            tasks.back()->SetLogManager(pLogManager);
            idle.push_back(tasks.back().get());
        }

        while (!hooks.stopRequested())
        {
            Request request;
            if (!idle.empty() && m_requests.GetRequest(request) && hooks.start(*idle.front(), request))
            {
                running.push_back(idle.front());
                idle.pop_front();
            }
            for (auto it = running.begin(); it != running.end();)
            {
                if (!(*it)->IsFinished())
                {
                    ++it;
                    continue;
                }
                hooks.finish(**it);
                idle.push_back(*it);
                it = running.erase(it);
            }
            hooks.wait(running.empty() && m_requests.GetCount() == 0);
        }

        for (Task* pTask : running)
            pTask->RequestStop();
        for (Task* pTask : running)
        {
            // Each wait is bounded; the task is waited for until it has ended.
            while (pTask->Stop(kTaskStopMs) == MODEL_E_TIMEOUT)
            {
            }
            if (hooks.stopped)
                hooks.stopped(*pTask);
        }
    }

private:
    static constexpr int kTaskStopMs = 200;

    RequestQueue<Request> m_requests;
};

} // namespace Trellick::Model::Service
