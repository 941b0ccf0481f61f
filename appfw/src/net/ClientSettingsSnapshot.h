#pragma once

#include <memory>

namespace appfw::net {

class NetworkCredential;
class NetworkProxySettings;

// The account and proxy settings of a client as they were when a caller
// handed a request over: the request goes out with them whatever the client
// is given meanwhile, so that the account a caller made a request with is the
// one it carries. Taken on the caller's thread, read on the worker's.
struct ClientSettingsSnapshot
{
    ClientSettingsSnapshot(const NetworkCredential& credential, const NetworkProxySettings& proxySettings);

    std::shared_ptr<const NetworkCredential> pCredential;
    std::shared_ptr<const NetworkProxySettings> pProxySettings;
};

} // namespace appfw::net
