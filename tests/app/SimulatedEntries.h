#pragma once

#include <gtest/gtest.h>

#include "../sdk/RealHttpClient.h"
#include "SimulatedService.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"

// Real shot entries, as the cloud client reads them: the first feed page of the
// shared simulated service (twenty shots, oldest first: shots that other tests
// add to the shared service for a while are newer than all of them). A test may change
// them; each call reads them anew.
inline ComPtr<Trellick::SDK::IDataElementList> ReadSimulatedEntries()
{
    ComPtr<Trellick::SDK::IWebService> pService;
    EXPECT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                               reinterpret_cast<void**>(&pService)));
    ComPtr<Trellick::SDK::IDataElementList> pEntries;
    if (!pService)
        return pEntries;
    pService->SetHttpClient(CreateRealHttpClient());
    Trellick::SDK::NetworkSettings settings;
    settings.url = SimulatedService::Url();
    settings.userId = SimulatedService::User();
    settings.password = SimulatedService::Password();
    int total = 0;
    EXPECT_EQ(S_OK, pService->SetNetworkSettings(settings));
    EXPECT_TRUE(SUCCEEDED(pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                Trellick::SDK::SortItem::Uploaded, Trellick::SDK::SortOrder::Ascending,
                                                nullptr, &total, &pEntries, nullptr)));
    return pEntries;
}

// The entry at index of the list.
inline ComPtr<Trellick::SDK::IShotEntryElement> EntryAt(Trellick::SDK::IDataElementList* pEntries, int index)
{
    ComPtr<Trellick::SDK::IShotEntryElement> pEntry;
    if (pEntries != nullptr && pEntries->GetElement(index) != nullptr)
        pEntries->GetElement(index)->QueryInterface(Trellick::SDK::IID_IShotEntryElement,
                                                    reinterpret_cast<void**>(&pEntry));
    return pEntry;
}
