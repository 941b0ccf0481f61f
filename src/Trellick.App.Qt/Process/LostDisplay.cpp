#include "Process/LostDisplay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

LostDisplay* LostDisplay::s_pInstance = nullptr;
QtMessageHandler LostDisplay::s_previous = nullptr;

LostDisplay::LostDisplay(appfw::logging::LoggerHelper& logger) : m_logger(logger), m_pConnection(nullptr)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_pConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_pConnection) != 0)
    {
        xcb_disconnect(m_pConnection);
        m_pConnection = nullptr;
        return;
    }
    s_pInstance = this;
    s_previous = qInstallMessageHandler(&LostDisplay::OnMessage);
}

LostDisplay::~LostDisplay()
{
    if (m_pConnection == nullptr)
        return;
    qInstallMessageHandler(s_previous);
    s_pInstance = nullptr;
    xcb_disconnect(m_pConnection);
}

bool LostDisplay::IsLost(xcb_connection_t* pConnection, int waitMs)
{
    if (xcb_connection_has_error(pConnection) != 0)
        return true;
    // The connection asks for nothing and selects no events: it turns
    // readable only when the server closes its end, and reading then finds
    // the end of the stream.
    pollfd look = {xcb_get_file_descriptor(pConnection), POLLIN, 0};
    if (::poll(&look, 1, waitMs) <= 0)
        return false;
    if (xcb_generic_event_t* pEvent = xcb_poll_for_event(pConnection))
        std::free(pEvent);
    return xcb_connection_has_error(pConnection) != 0;
}

void LostDisplay::OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_previous != nullptr)
        s_previous(type, context, message);
    // The plugin's warning comes from the window's thread, right before its
    // exit. The server closes its clients one after the other: when the
    // warning speaks of the connection, ours is given a moment to see it too.
    // The instance is made and let go on that thread too: read there only.
    const QCoreApplication* pApplication = QCoreApplication::instance();
    if (type != QtWarningMsg || pApplication == nullptr || QThread::currentThread() != pApplication->thread())
        return;
    LostDisplay* const pThis = s_pInstance;
    if (pThis == nullptr)
        return;
    const bool aboutConnection = message.contains(QLatin1String("X11 connection"));
    if (!IsLost(pThis->m_pConnection, aboutConnection ? kCloseLookMs : 0))
        return;
    LOG_ERROR(pThis->m_logger, "The display went away; the program ends as it stands.");
    std::fflush(nullptr);
    ::_exit(1);
}
