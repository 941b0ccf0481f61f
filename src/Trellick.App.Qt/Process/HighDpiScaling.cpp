/*
 * Settles Qt's scaling before the application object exists: the environment is asked first, then
 * the X server over a short-lived connection of its own, as Qt has none yet.
 */
#include "Process/HighDpiScaling.h"

#include <cstdlib>

#include <QGuiApplication>
#include <QByteArrayList>
#include <xcb/xcb.h>

void HighDpiScaling::Apply()
{
    if (IsSetByEnvironment())
        return;
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR_ROUNDING_POLICY"))
        return;
    // The X server is asked only if QT_FONT_DPI is unset or not a positive number.
    const bool dpiChosen = qEnvironmentVariableIntValue("QT_FONT_DPI") > 0 || ReadDesktopDpi() > 0;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(dpiChosen ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                                                                   : Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

int HighDpiScaling::ParseXftDpi(const QByteArray& resources)
{
    const QByteArray name = "Xft.dpi:";
    for (const QByteArray& line : resources.split('\n'))
    {
        if (line.startsWith(name))
        {
            bool ok = false;
            const int dpi = line.mid(name.size()).trimmed().toInt(&ok);
            // The first matching line decides: "Xft.dpi: 144" gives 144, while "96.5" fails toInt
            // and gives 0.
            return ok && dpi > 0 ? dpi : 0;
        }
    }
    return 0;
}

bool HighDpiScaling::IsSetByEnvironment()
{
    return qEnvironmentVariableIsSet("QT_DEVICE_PIXEL_RATIO") ||
           qEnvironmentVariableIsSet("QT_AUTO_SCREEN_SCALE_FACTOR") || qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ||
           qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
}

int HighDpiScaling::ReadDesktopDpi()
{
    // An unset platform still tries X; "xcb" followed by options counts as X too.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return 0;
    int screenNumber = 0;
    xcb_connection_t* pConnection = xcb_connect(nullptr, &screenNumber);
    int dpi = 0;
    // xcb_connect returns a connection object even when it fails, so the error is asked for here
    // and xcb_disconnect below runs in both cases.
    if (xcb_connection_has_error(pConnection) == 0)
    {
        // The resources of the screen's root window, where the desktop puts them.
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(pConnection));
        // Steps to the display's default screen: for ":0.1" screenNumber is 1, so one step.
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem > 0)
        {
            // The length counts 32-bit units, so up to 4 MiB are read.
            const xcb_get_property_cookie_t cookie =
                xcb_get_property(pConnection, 0, screens.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                                 1 << 20);
            if (xcb_get_property_reply_t* pReply = xcb_get_property_reply(pConnection, cookie, nullptr))
            {
                // The value has no terminating zero, hence the explicit length.
                dpi = ParseXftDpi(QByteArray(static_cast<const char*>(xcb_get_property_value(pReply)),
                                             xcb_get_property_value_length(pReply)));
                std::free(pReply);
            }
        }
    }
    xcb_disconnect(pConnection);
    return dpi;
}
