#pragma once

#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/NetworkSettings.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// The web service of a service that talks to the cloud service: either given
// through IZephrantWebServiceSetter or made by the service itself when it starts.
class ZephrantWebServiceHolder
{
public:
    ZephrantWebServiceHolder() = default;
    ~ZephrantWebServiceHolder();

    ZephrantWebServiceHolder(const ZephrantWebServiceHolder&) = delete;
    ZephrantWebServiceHolder& operator=(const ZephrantWebServiceHolder&) = delete;

    // Holds pWebService (null drops the one held) as an injected web service. Always S_OK.
    HRESULT Set(Trellick::SDK::IWebService* pWebService);

    // The network start: with a web service held, nothing is done. Otherwise a
    // new web service is taken from the model's container, given settings and
    // logged in. A failing step returns failureCode when that is a failure code,
    // else the web service's own code; a web service made here stays held either way.
    HRESULT Connect(const Trellick::SDK::NetworkSettings& settings, appfw::logging::LoggerHelper& log,
                    HRESULT failureCode = S_OK);

    // Drops the web service when it was made by Connect; an injected one stays.
    void ReleaseOwned();

    // The web service without a reference, or null.
    Trellick::SDK::IWebService* Get() const { return m_pWebService; }
    bool IsOwned() const { return m_owned; }

private:
    Trellick::SDK::IWebService* m_pWebService = nullptr;
    bool m_owned = false;
};

} // namespace Trellick::Model::Service
