#pragma once

#include <future>
#include <thread>

namespace appfw::net {

// The worker threads of HTTP clients that ended while Qt still held them (see
// QtHttpClient): each ends by itself once Qt lets go. The process waits for
// them when it exits, before the destruction of its static objects, so that
// none runs on into it: as long as kExitLimitMs in all. A worker that Qt
// still holds then (filing a hostile head can take minutes) is not waited
// for: the process ends at once with the status it was ending with, its
// output flushed, without destroying its static objects.
class LeftWorkers
{
public:
    // ended turns ready once the worker has touched the last of its client.
    static void Hold(std::thread worker, std::future<void> ended);

    static constexpr int kExitLimitMs = 3000;

private:
    static void JoinAtExit(int status, void*);
};

} // namespace appfw::net
