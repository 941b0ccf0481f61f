#pragma once

#include <functional>

#include <QUrl>

// The one way the views open folders, pages and links in the desktop's default
// handler. The program hands the URL to QDesktopServices; tests install a
// handler that records the URLs instead.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl& url)>;

    // Opens the URL; answers what the desktop (or the installed handler) answers.
    static bool Open(const QUrl& url);
    // Installs a handler in place of the desktop; an empty one restores the desktop.
    static void SetHandler(Handler handler);

private:
    static Handler s_handler;
};
