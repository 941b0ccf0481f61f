#include "View/GuiThreadCall.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace {

struct WaitingCall
{
    QPointer<QObject> pTarget;
    const char* method;
    QGenericArgument arguments[6];
    bool done = false;
    bool invoked = false;
};

std::mutex g_mutex;
std::condition_variable g_done;
std::deque<WaitingCall*> g_waiting;

} // namespace

bool GuiThreadCall::Run(QObject& target, const char* method, QGenericArgument a0, QGenericArgument a1,
                        QGenericArgument a2, QGenericArgument a3, QGenericArgument a4, QGenericArgument a5)
{
    // On the GUI thread the call would wait for the thread that waits for it;
    // Qt only warns of a blocking call to its own thread and waits for ever.
    const QCoreApplication* pApplication = QCoreApplication::instance();
    if (pApplication == nullptr || QThread::currentThread() == pApplication->thread())
        return false;
    WaitingCall call{&target, method, {a0, a1, a2, a3, a4, a5}};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_waiting.push_back(&call);
    }
    // The wake-up's functor holds nothing, so that no data of the caller
    // travels inside Qt. A method that runs an event loop of its own lets
    // later wake-ups run the calls queued behind it: each caller waits for
    // its own call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), []() { RunWaiting(); }, Qt::BlockingQueuedConnection);
    // The wake-up has run every call queued before it, ours too, unless the
    // application went first: Qt then drops the wake-up and ends the wait, and
    // nothing runs the call. Taken but not yet done, the call waits behind an
    // earlier one that runs an event loop of its own.
    std::unique_lock<std::mutex> lock(g_mutex);
    const auto waiting = std::find(g_waiting.begin(), g_waiting.end(), &call);
    if (waiting != g_waiting.end())
    {
        g_waiting.erase(waiting);
        return false;
    }
    g_done.wait(lock, [&call]() { return call.done; });
    return call.invoked;
}

void GuiThreadCall::RunWaiting()
{
    for (;;)
    {
        WaitingCall* pCall = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (g_waiting.empty())
                return;
            pCall = g_waiting.front();
            g_waiting.pop_front();
        }
        QObject* pTarget = pCall->pTarget.data();
        const QGenericArgument* a = pCall->arguments;
        // A target deleted meanwhile has nothing left to update.
        const bool invoked =
            pTarget == nullptr ||
            QMetaObject::invokeMethod(pTarget, pCall->method, Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4], a[5]);
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            pCall->invoked = invoked;
            pCall->done = true;
        }
        g_done.notify_all();
    }
}
