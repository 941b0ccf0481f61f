#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "TestGate.h"

// Runs call on a thread of its own and waits for it, as a listener does that
// hands its work to the GUI thread: true when the call came back in time. A
// call that cannot come back (it waits for a lock that the waiting thread
// holds) ends by itself once that thread has given up and returned.
inline bool CallsBackFromAnotherThread(std::function<void()> call)
{
    auto done = std::make_shared<TestGate>();
    std::thread([call = std::move(call), done] {
        call();
        done->Open();
    }).detach();
    return done->WaitFor(std::chrono::seconds(60));
}
