#pragma once

#include <string>

namespace Trellick::SDK {

// Account and proxy settings handed to the web service.
struct NetworkSettings
{
    std::string url;            // base URL of the service; relative request paths are joined to it
    std::string userId;         // account user, handed to the HTTP client's credential
    std::string password;       // account password, handed to the credential
    bool useProxy = false;
    bool useSystemProxy = false;
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxyUserId;
    std::string proxyPassword;
};

} // namespace Trellick::SDK
