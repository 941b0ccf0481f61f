#pragma once

#include <string>

namespace Trellick::SDK {

// Which URLs a file download fetches, and how they are logged.
class DownloadUrl
{
public:
    // Only http and https are fetched; a path on the service (not absolute)
    // always is, as the user gave the service's own address.
    static bool IsFetchable(const char* url, bool absoluteUrl);
    // The URL without the account ("user:password@") and without the query
    // and fragment, which may carry tokens.
    static std::string Loggable(const std::string& url);
};

} // namespace Trellick::SDK
