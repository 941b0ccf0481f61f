/*
 * Sends a URL to the installed handler if there is one, otherwise to QDesktopServices.
 */
#include "View/UrlOpener.h"

#include <QDesktopServices>

UrlOpener::Handler UrlOpener::s_handler;

bool UrlOpener::Open(const QUrl& url)
{
    if (s_handler)
        return s_handler(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::SetHandler(Handler handler)
{
    s_handler = std::move(handler);
}
