/*
 * Makes the exception for a stopped request, and a stop test that is empty for a null control.
 */
#include "WebService/RequestStop.h"

#include "appfw/net/NetworkErrors.h"

namespace Trellick::SDK {

appfw::net::NetworkException RequestStop::Failure()
{
    return appfw::net::NetworkException("The request was stopped before its answer.",
                                        appfw::net::AFW_NETWORK_E_OPERATION_CANCELED);
}

RequestStop::Stopped RequestStop::Of(appfw::net::IHttpStopControl* pStop)
{
    if (pStop == nullptr)
        return nullptr;
    // Holds the raw pointer without a reference, so the control must outlive the returned test.
    return [pStop] { return pStop->IsStopRequested() == S_OK; };
}

} // namespace Trellick::SDK
