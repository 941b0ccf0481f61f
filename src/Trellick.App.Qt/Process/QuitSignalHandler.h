#pragma once

#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (log-out, Ctrl+C, a closed terminal) into an
// orderly quit of the event loop, so that the program saves its configuration
// and stops its services as after closing the window. A request that arrives
// before the event loop runs is kept for it. One per process, made after the
// QApplication.
class QuitSignalHandler
{
public:
    QuitSignalHandler();
    ~QuitSignalHandler();

    QuitSignalHandler(const QuitSignalHandler&) = delete;
    QuitSignalHandler& operator=(const QuitSignalHandler&) = delete;

    // A quit was asked for while no event loop ran to take it.
    static bool IsQuitRequested() { return m_isQuitRequested; }

private:
    static void OnSignal(int signal);

    static int m_pipe[2];
    static bool m_isQuitRequested;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};
