/*
 * Sorts failure codes in two widths: Is accepts the single codes of a fixed list, IsNetworkFailure
 * a whole range.
 */
#include "Service/Download/ServiceOutage.h"

#include "appfw/net/NetworkErrors.h"

namespace Trellick::Model::Service {

using namespace appfw::net;

bool ServiceOutage::Is(HRESULT hr)
{
    switch (hr)
    {
    case AFW_NETWORK_E_CONNECTION_REFUSED:
    case AFW_NETWORK_E_HOST_NOT_FOUND:
    case AFW_NETWORK_E_TIMEOUT:
    case AFW_NETWORK_E_TEMPORARY_NETWORK_FAILURE:
    case AFW_NETWORK_E_NETWORK_SESSION_FAILED:
    case AFW_NETWORK_E_UNKNOWN_NETWORK:
    case AFW_NETWORK_E_PROXY_CONNECTION_REFUSED:
    case AFW_NETWORK_E_PROXY_CONNECTION_CLOSED:
    case AFW_NETWORK_E_PROXY_NOT_FOUND:
    case AFW_NETWORK_E_PROXY_TIMEOUT:
    case AFW_NETWORK_E_REQUEST_TIMEOUT:
        return true;
    default:
        return false;
    }
}

bool ServiceOutage::IsNetworkFailure(HRESULT hr)
{
    // The upper 16 bits must be 0xA005 and the lower 16 are free: 0xA0050012 matches, 0x80050012
    // does not.
    return (static_cast<unsigned>(hr) & 0xFFFF0000u) == 0xA0050000u;
}

} // namespace Trellick::Model::Service
