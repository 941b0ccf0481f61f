/*
 * Copy-constructs the credential and the proxy settings into shared objects of their own; copying
 * a snapshot then shares these two instead of duplicating them.
 */
#include "net/ClientSettingsSnapshot.h"

#include "net/NetworkCredential.h"
#include "net/NetworkProxySettings.h"

namespace appfw::net {

ClientSettingsSnapshot::ClientSettingsSnapshot(const NetworkCredential& credential,
                                               const NetworkProxySettings& proxySettings)
    : pCredential(std::make_shared<NetworkCredential>(credential)),
      pProxySettings(std::make_shared<NetworkProxySettings>(proxySettings))
{
}

} // namespace appfw::net
