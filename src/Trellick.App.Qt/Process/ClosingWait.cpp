#include "Process/ClosingWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

int ClosingWait::Run(const std::function<bool(int budgetMs)>& stop, int lookMs)
{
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
            if (stop(0))
                return looks;
        }
        // Calls queued before the wait began are delivered by a look that
        // does not wait (an event loop may count them as already seen), through
        // the event dispatcher: its wake-up orders each call after its posting.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
}
