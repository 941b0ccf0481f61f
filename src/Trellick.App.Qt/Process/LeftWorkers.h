#pragma once

#include <future>
#include <thread>

// The process's policy for the worker threads that an HTTP client left to end
// by themselves (Qt held them): the exit waits for them, before the
// destruction of static objects, as long as kExitLimitMs in all. One that Qt
// still holds then (filing a hostile head can take minutes) is not waited
// for: the process ends at once with the status it was ending with, its
// output flushed, without destroying its static objects. Those that ended are
// joined as others come.
class LeftWorkers
{
public:
    // Has the framework hand its left workers to Hold.
    static void Install();

    // ended turns ready once the worker has touched the last of its client.
    static void Hold(std::thread worker, std::future<void> ended);

    static constexpr int kExitLimitMs = 3000;

private:
    static void JoinAtExit(int status, void*);
};
