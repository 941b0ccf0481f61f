// handoff-probe CASE: a thread hands a value on its stack to a method of an
// object on the main thread, called by name while the thread waits, as the
// views' updates are handed over.
//   gui-thread-call       through GuiThreadCall, as the view controller does
//   blocking-queued-call  through Qt's blocking queued call alone, which
//                         ThreadSanitizer cannot follow
// Ends with 0 when the value arrived, 2 on a wrong case, 1 otherwise.
#include <cstdio>
#include <cstring>
#include <thread>

#include <QCoreApplication>

#include "HandoffReceiver.h"
#include "View/GuiThreadCall.h"

int main(int argc, char** argv)
{
    const char* caseName = argc == 2 ? argv[1] : "";
    const bool throughQueue = std::strcmp(caseName, "gui-thread-call") == 0;
    if (!throughQueue && std::strcmp(caseName, "blocking-queued-call") != 0)
    {
        std::fprintf(stderr, "usage: handoff-probe gui-thread-call|blocking-queued-call\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    HandoffReceiver receiver;
    std::thread sender([&]() {
        const int value = 42;
        if (throughQueue)
            GuiThreadCall::Run(receiver, "Take", Q_ARG(int, value));
        else
            QMetaObject::invokeMethod(&receiver, "Take", Qt::BlockingQueuedConnection, Q_ARG(int, value));
        QMetaObject::invokeMethod(&application, "quit", Qt::QueuedConnection);
    });
    application.exec();
    sender.join();
    return receiver.Received() == 42 ? 0 : 1;
}
