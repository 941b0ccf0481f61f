#pragma once

#include <QGenericArgument>

class QObject;

// Runs an invokable method by name on the GUI thread from another thread and
// waits for it: the arguments stay on the caller's stack, and one thread's
// calls run in order. The calls queue here under a standard mutex, which
// ThreadSanitizer sees; Qt carries only the wake-up (Qt is not built with
// TSan, and a blocking call through Qt's queue would show every argument the
// GUI thread reads as raced).
class GuiThreadCall
{
public:
    // Waits until the GUI thread has run the call, for ever if it never gets
    // to it: never call with a lock that the GUI thread may wait for. False
    // when the target has no such method (by name and normalised argument
    // types), when there is no application object or it ends before the call
    // ran, and on the GUI thread itself (nothing runs). A target deleted
    // meanwhile is left alone (true).
    static bool Run(QObject& target, const char* method, QGenericArgument a0 = QGenericArgument(),
                    QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
                    QGenericArgument a3 = QGenericArgument(), QGenericArgument a4 = QGenericArgument(),
                    QGenericArgument a5 = QGenericArgument());

private:
    // On the GUI thread: runs the waiting calls, oldest first.
    static void RunWaiting();
};
