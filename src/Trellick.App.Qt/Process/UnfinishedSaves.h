#pragma once

#include <functional>
#include <future>

// The saves that an abrupt end of the program lets finish first: the
// configuration's save at the close runs on a thread of its own, and an end
// in its middle would lose this run's settings and leave its temporary file
// beside the old one.
class UnfinishedSaves
{
public:
    // Runs save on a thread of its own, counted from this call (an end that
    // comes before the thread runs still waits for it) until it returns. The
    // future is std::async's: ready once save has returned, giving its
    // exception, and its destruction waits for it.
    static std::future<void> Start(std::function<void()> save);

    // Waits until every save started has returned, limitMs in all; whether they did.
    static bool WaitForAll(int limitMs);
};
