#pragma once

#include <future>
#include <thread>

namespace appfw::net {

// The worker threads of HTTP clients that ended while Qt still held them (see
// QtHttpClient): each ends by itself once Qt lets go. The process waits for
// them when it exits, before the destruction of its static objects, so that
// none runs on into it: as long as kExitLimitMs in all, after which the
// process ends at once with a failure status, without that destruction.
class LeftWorkers
{
public:
    // ended turns ready once the worker has touched the last of its client.
    static void Hold(std::thread worker, std::future<void> ended);

    static constexpr int kExitLimitMs = 30000;

private:
    static void JoinAtExit();
};

} // namespace appfw::net
