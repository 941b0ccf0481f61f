/*
 * Checks a URL's scheme and shortens URLs for the log by plain text search, without parsing them
 * fully.
 */
#include "FileDownloader/DownloadUrl.h"

#include <strings.h>

#include <cstring>

namespace Trellick::SDK {

bool DownloadUrl::IsFetchable(const char* url, bool absoluteUrl)
{
    if (!absoluteUrl)
        return true;
    const char* colon = std::strchr(url, ':');
    // The first colon must begin "://", so a scheme followed by a colon alone is refused.
    if (colon == nullptr || std::strncmp(colon, "://", 3) != 0)
        return false;
    const size_t schemeLength = static_cast<size_t>(colon - url);
    return (schemeLength == 4 && ::strncasecmp(url, "http", 4) == 0) ||
           (schemeLength == 5 && ::strncasecmp(url, "https", 5) == 0);
}

std::string DownloadUrl::Loggable(const std::string& url)
{
    std::string text = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = text.find("://");
    const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = text.find('@', authority);
    // An "@" after the first slash belongs to the path and stays: "u:p@host/a?k=1" becomes
    // "host/a", while "host/a@b" is unchanged.
    if (at != std::string::npos && at < text.find('/', authority))
        text.erase(authority, at + 1 - authority);
    return text;
}

} // namespace Trellick::SDK
