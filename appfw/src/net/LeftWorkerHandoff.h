#pragma once

#include <future>
#include <thread>

namespace appfw::net {

// Where a worker thread goes that its client could not end in time: to the
// handler the program set (AppFramework_SetLeftWorkerHandler), or detached.
class LeftWorkerHandoff
{
public:
    static void Leave(std::thread worker, std::future<void> ended);
};

} // namespace appfw::net
