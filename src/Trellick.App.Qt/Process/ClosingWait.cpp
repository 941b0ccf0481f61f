#include "Process/ClosingWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <future>

#include "Process/UnfinishedSaves.h"

int ClosingWait::Run(const std::function<bool(int budgetMs)>& stop, const std::function<void()>& alongside,
                     int lookMs)
{
    std::future<void> besides;
    if (alongside)
        besides = UnfinishedSaves::Start(alongside);
    // The stop is not asked again once it has answered true.
    bool stopped = false;
    const auto ended = [&] {
        if (!stopped)
            stopped = stop(0);
        return stopped && (!besides.valid() || besides.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    };
    // The timer only wakes the wait for events; a view update wakes it too
    // and runs at once. A quit asked for meanwhile (a second SIGTERM) ends
    // no event loop here.
    bool due = true;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&due] { due = true; });
    look.start(lookMs);
    for (int looks = 0;;)
    {
        if (due)
        {
            due = false;
            ++looks;
            if (ended())
            {
                if (besides.valid())
                    besides.get();
                return looks;
            }
        }
        // Calls queued before the wait began are delivered by a look that
        // does not wait (an event loop may count them as already seen), through
        // the event dispatcher: its wake-up orders each call after its posting.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
}
