#pragma once

#include <QtGlobal>

#include "appfw/logging/LoggerHelper.h"

struct xcb_connection_t;

// The program's end when its X connection breaks: the X server went away (a
// log-out, a crashed display server, a dropped forwarded display) or closed
// this client alone (a window manager's force quit, xkill). Qt's platform
// plugin then warns and calls exit(1) from the window's thread, whose
// destruction of static objects races the worker threads that still use Qt's
// globals. Here the warning that comes first is taken as the cue: when the
// connection that Qt itself uses shows its error, the log line is written, a
// save under way is let finish (UnfinishedSaves, within kSaveLimitMs) and the
// process ends with status 1, destroying nothing, as a kill would leave it
// (the downloads resumable, the database as SQLite's journal keeps it). One
// per process, made after the QApplication.
class LostDisplay
{
public:
    // pConnection: the connection whose break ends the program; null (no X
    // display) does nothing.
    LostDisplay(appfw::logging::LoggerHelper& logger, xcb_connection_t* pConnection);
    ~LostDisplay();

    LostDisplay(const LostDisplay&) = delete;
    LostDisplay& operator=(const LostDisplay&) = delete;

    // The X connection of the application's windows; null on another platform.
    static xcb_connection_t* ApplicationConnection();

    // How long the end lets a save under way finish.
    static constexpr int kSaveLimitMs = 10000;

private:
    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);

    static LostDisplay* s_pInstance;
    static QtMessageHandler s_previous;
    appfw::logging::LoggerHelper& m_logger;
    xcb_connection_t* const m_pConnection;
};
