/*
 * Carries a termination signal out of signal context and into the Qt event loop through a socket
 * pair. OnSignal writes a byte to end 0; a notifier on end 1 reads it, records the request and
 * quits the loop. The pair and the flag are static, since a signal handler receives no object.
 */
#include "Process/QuitSignalHandler.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

int QuitSignalHandler::m_pipe[2] = {-1, -1};
bool QuitSignalHandler::m_isQuitRequested = false;

QuitSignalHandler::QuitSignalHandler()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_pipe) != 0)
        return;
    // The handler only writes one byte; the event loop does the rest.
    m_pNotifier = std::make_unique<QSocketNotifier>(m_pipe[1], QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [] {
        char byte = 0;
        if (::read(m_pipe[1], &byte, 1) != 1)
            return;
        // quit() does nothing while no event loop runs (start-up processes events before it).
        m_isQuitRequested = true;
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = &QuitSignalHandler::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitSignalHandler::~QuitSignalHandler()
{
    // Default actions return before the sockets close, so that a later signal does not write to a
    // closed or reused descriptor.
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    m_pNotifier.reset();
    for (int& end : m_pipe)
    {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void QuitSignalHandler::OnSignal(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_pipe[0], &byte, 1);
    errno = savedErrno;
}
