#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <set>

#include "../sdk/RealHttpClient.h"
#include "SimulatedService.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"

// Real shot entries, as the cloud client reads them: the shots of the shared
// simulated service's data set on its first feed page (newest first). Shots
// that other tests add to the shared service for a while, and remove again,
// are left out. A test may change the entries; each call reads them anew.
// The numbers of the shots that the shared service's data set holds.
inline std::set<int> DataSetShotNumbers()
{
    std::set<int> numbers;
    QFile file(QString::fromStdString(SimulatedService::DataDir() + "/dataset.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "cannot read the data set's description";
    for (const QJsonValue& shot : QJsonDocument::fromJson(file.readAll()).object().value("shots").toArray())
        numbers.insert(shot.toObject().value("number").toInt(-1));
    return numbers;
}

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
                                                Trellick::SDK::SortItem::Uploaded, Trellick::SDK::SortOrder::Descending,
                                                nullptr, &total, &pEntries, nullptr)));
    const std::set<int> dataSet = DataSetShotNumbers();
    for (int i = pEntries ? pEntries->GetElementCount() - 1 : -1; i >= 0; --i)
    {
        ComPtr<Trellick::SDK::IShotEntryElement> pEntry;
        pEntries->GetElement(i)->QueryInterface(Trellick::SDK::IID_IShotEntryElement, reinterpret_cast<void**>(&pEntry));
        const char* title = pEntry ? pEntry->GetTitle() : nullptr;
        if (title == nullptr || dataSet.count(std::atoi(title)) == 0)
            pEntries->RemoveElement(i);
    }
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
