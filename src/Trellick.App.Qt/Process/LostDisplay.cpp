#include "Process/LostDisplay.h"

#include <QCoreApplication>
#include <QThread>
#include <QX11Info>
#include <cstdio>
#include <unistd.h>
#include <xcb/xcb.h>

#include "Process/UnfinishedSaves.h"

LostDisplay* LostDisplay::s_pInstance = nullptr;
QtMessageHandler LostDisplay::s_previous = nullptr;

LostDisplay::LostDisplay(appfw::logging::LoggerHelper& logger, xcb_connection_t* pConnection)
    : m_logger(logger), m_pConnection(pConnection)
{
    if (m_pConnection == nullptr)
        return;
    s_pInstance = this;
    s_previous = qInstallMessageHandler(&LostDisplay::OnMessage);
}

LostDisplay::~LostDisplay()
{
    if (m_pConnection == nullptr)
        return;
    qInstallMessageHandler(s_previous);
    s_pInstance = nullptr;
}

xcb_connection_t* LostDisplay::ApplicationConnection()
{
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
}

void LostDisplay::OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_previous != nullptr)
        s_previous(type, context, message);
    // The plugin's warning comes from the window's thread, right before its
    // exit, once its connection shows the error; a warning about anything
    // else leaves a sound connection as it is. Its events are Qt's to read:
    // only the error is looked at. The instance is made and let go on that
    // thread too: read there only.
    const QCoreApplication* pApplication = QCoreApplication::instance();
    if (type != QtWarningMsg || pApplication == nullptr || QThread::currentThread() != pApplication->thread())
        return;
    LostDisplay* const pThis = s_pInstance;
    if (pThis == nullptr || xcb_connection_has_error(pThis->m_pConnection) == 0)
        return;
    LOG_ERROR(pThis->m_logger, "The display went away; the program ends as it stands.");
    if (!UnfinishedSaves::WaitForAll(kSaveLimitMs))
        LOG_ERROR(pThis->m_logger,
                  "The configuration's save did not finish within %d ms: this run's settings may not be saved.",
                  kSaveLimitMs);
    std::fflush(nullptr);
    ::_exit(1);
}
