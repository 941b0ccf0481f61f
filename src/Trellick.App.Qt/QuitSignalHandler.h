#pragma once

#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (log-out, Ctrl+C, a closed terminal) into an
// orderly quit of the event loop, so that the program saves its configuration
// and stops its services as after closing the window. One per process.
class QuitSignalHandler
{
public:
    QuitSignalHandler();
    ~QuitSignalHandler();

    QuitSignalHandler(const QuitSignalHandler&) = delete;
    QuitSignalHandler& operator=(const QuitSignalHandler&) = delete;

private:
    static void OnSignal(int signal);

    static int m_pipe[2];
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};
