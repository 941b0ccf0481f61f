#pragma once

#include <QtGlobal>

#include "appfw/logging/LoggerHelper.h"

struct xcb_connection_t;

// The program's end when its X server goes away (a log-out, a crashed display
// server, a dropped forwarded display). Qt's platform plugin then warns and
// calls exit(1) from the window's thread, whose destruction of static objects
// races the worker threads that still use Qt's globals. Here the warning that
// comes first is taken as the cue: when a connection of our own to the same
// display shows it lost too, the log line is written and the process ends at
// once with status 1, destroying nothing, as a kill would leave it (the
// downloads resumable, the database as SQLite's journal keeps it). One per
// process, made after the QApplication; elsewhere than on X it does nothing.
class LostDisplay
{
public:
    explicit LostDisplay(appfw::logging::LoggerHelper& logger);
    ~LostDisplay();

    LostDisplay(const LostDisplay&) = delete;
    LostDisplay& operator=(const LostDisplay&) = delete;

    // Whether the display of the connection has gone: it closed its end,
    // looked for as long as waitMs.
    static bool IsLost(xcb_connection_t* pConnection, int waitMs);

    // How long a warning about the connection lets ours see its close.
    static constexpr int kCloseLookMs = 2000;

private:
    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);

    static LostDisplay* s_pInstance;
    static QtMessageHandler s_previous;
    appfw::logging::LoggerHelper& m_logger;
    xcb_connection_t* m_pConnection;
};
