#pragma once

#include <QGenericArgument>

class QObject;

// A call of an invokable method by name on the GUI thread from another
// thread, which waits until the method has run: the arguments stay on the
// caller's stack, and the calls of one thread arrive in order.
//
// The calls wait in a queue of this class under a standard mutex, which
// ThreadSanitizer follows; Qt carries only the wake-up, a blocking call
// without data posted to the application object. Qt is not built with TSan:
// a blocking queued call of the method itself would hand the arguments over
// inside Qt's queue and wait, which TSan sees neither of, and it would report
// every argument read by the GUI thread as raced.
class GuiThreadCall
{
public:
    // Calls the method of the target on the GUI thread and waits until it has
    // run, however long the GUI thread takes to get to it. False when the
    // target has no such method (by name and normalised argument type names),
    // when there is no application object or it goes before the call ran, and
    // for a call from the GUI thread itself, which answers at once and runs
    // nothing. A target deleted meanwhile is left alone.
    static bool Run(QObject& target, const char* method, QGenericArgument a0 = QGenericArgument(),
                    QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
                    QGenericArgument a3 = QGenericArgument(), QGenericArgument a4 = QGenericArgument(),
                    QGenericArgument a5 = QGenericArgument());

private:
    // On the GUI thread: runs the waiting calls, oldest first.
    static void RunWaiting();
};
