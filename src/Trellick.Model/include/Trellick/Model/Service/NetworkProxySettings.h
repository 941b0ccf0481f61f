#pragma once

#include <string>

namespace Trellick::Model::Service {

// The HTTP proxy through which the cloud service is reached.
struct NetworkProxySettings
{
    bool useProxy = false;
    bool useSystemProxy = false;
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxyUserId;
    std::string proxyPassword;
};

} // namespace Trellick::Model::Service
