#pragma once

#include <string>

#include "SimulatedService.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/NetworkSettings.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WatchedHttpClient.h"

// A web service on a simulated service at url, with the service's account,
// that sends through a client whose requests the test watches; empty when it
// could not be made.
inline ComPtr<Trellick::SDK::IWebService> WatchedWebService(const std::string& url, WatchedHttpClient* pClient)
{
    ComPtr<Trellick::SDK::IWebService> pService;
    if (TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                   reinterpret_cast<void**>(&pService)) != S_OK)
        return {};
    pService->SetHttpClient(pClient);
    Trellick::SDK::NetworkSettings settings;
    settings.url = url;
    settings.userId = SimulatedService::User();
    settings.password = SimulatedService::Password();
    if (pService->SetNetworkSettings(settings) != S_OK)
        return {};
    return pService;
}
