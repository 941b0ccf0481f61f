#pragma once

#include <vector>

#include <QUrl>

#include "View/UrlOpener.h"

// Records the URLs that the views open instead of opening them. Installed while
// the object lives.
class UrlRecorder
{
public:
    UrlRecorder()
    {
        UrlOpener::SetHandler([this](const QUrl& url) {
            m_urls.push_back(url);
            return true;
        });
    }
    ~UrlRecorder() { UrlOpener::SetHandler(nullptr); }

    std::vector<QUrl> m_urls;
};
