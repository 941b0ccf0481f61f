#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SimulatedServiceTest.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"

using namespace Trellick::SDK;

namespace {

// The application shares one web service (and so one HTTP client) between its
// control loop, its list refresh and the window.
class WebServiceConcurrencyTest : public SimulatedServiceTest
{
protected:
    // The first shot of the feed and its first clip.
    void FindClip(int& shotNumber, int& clipNumber)
    {
        ComPtr<IDataElementList> pShots;
        int total = 0;
        ASSERT_TRUE(SUCCEEDED(m_pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      SortItem::None, SortOrder::Ascending, nullptr, &total, &pShots,
                                                      nullptr)));
        ComPtr<IShotEntryElement> pShot;
        ASSERT_EQ(S_OK, pShots->GetElement(0)->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&pShot)));
        shotNumber = std::stoi(pShot->GetTitle());
        ComPtr<IDataElementList> pClips;
        ASSERT_EQ(S_OK, m_pService->GetClipList(nullptr, shotNumber, &pClips, nullptr));
        ComPtr<IClipEntryElement> pClip;
        ASSERT_EQ(S_OK, pClips->GetElement(0)->QueryInterface(IID_IClipEntryElement, reinterpret_cast<void**>(&pClip)));
        clipNumber = std::stoi(pClip->GetTitle());
    }
};

// Three threads read feeds and clip metadata at once, over and over, while the
// settings are handed over again: every call succeeds and reads what the
// service holds.
TEST_F(WebServiceConcurrencyTest, ThreeThreadsReadFeedsAndMetadataAtOnce)
{
    int shotNumber = 0;
    int clipNumber = 0;
    ASSERT_NO_FATAL_FAILURE(FindClip(shotNumber, clipNumber));
    ComPtr<IClipMetadata> pExpected;
    ASSERT_EQ(S_OK, m_pService->GetClipMetadata(clipNumber, &pExpected));
    const std::string expectedName = pExpected->GetUserClipName() != nullptr ? pExpected->GetUserClipName() : "";

    constexpr int kRounds = 40;
    std::atomic<int> failures{0};
    std::atomic<bool> running{true};
    const std::vector<std::function<bool()>> calls = {
        [&] {
            ComPtr<IDataElementList> pList;
            int total = 0;
            return SUCCEEDED(m_pService->GetShotList(1, 2, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     SortItem::Uploaded, SortOrder::Descending, nullptr, &total,
                                                     &pList, nullptr)) &&
                   pList && pList->GetElementCount() > 0 && total > 0;
        },
        [&] {
            ComPtr<IDataElementList> pList;
            return m_pService->GetClipList(nullptr, shotNumber, &pList, nullptr) == S_OK && pList &&
                   pList->GetElementCount() > 0;
        },
        [&] {
            ComPtr<IClipMetadata> pMetadata;
            if (m_pService->GetClipMetadata(clipNumber, &pMetadata) != S_OK)
                return false;
            const char* name = pMetadata->GetUserClipName();
            return expectedName == (name != nullptr ? name : "");
        },
    };
    std::vector<std::thread> threads;
    for (const auto& call : calls)
    {
        threads.emplace_back([&, call] {
            for (int round = 0; round < kRounds; ++round)
            {
                if (!call())
                    ++failures;
            }
        });
    }
    // The control loop hands the same settings over meanwhile.
    std::thread settings([&] {
        NetworkSettings same;
        same.url = SimulatedService::Url();
        same.userId = SimulatedService::User();
        same.password = SimulatedService::Password();
        while (running)
        {
            if (m_pService->SetNetworkSettings(same) != S_OK)
                ++failures;
            std::this_thread::yield();
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    running = false;
    settings.join();
    EXPECT_EQ(failures, 0);
}

// A request that fails (an unknown clip) while others run does not make the
// requests of the other threads fail.
TEST_F(WebServiceConcurrencyTest, AFailedRequestLeavesTheOtherThreadsAlone)
{
    int shotNumber = 0;
    int clipNumber = 0;
    ASSERT_NO_FATAL_FAILURE(FindClip(shotNumber, clipNumber));

    constexpr int kRounds = 40;
    std::atomic<int> failures{0};
    std::atomic<bool> running{true};
    std::thread failing([&] {
        while (running)
        {
            ComPtr<IClipMetadata> pMetadata;
            if (SUCCEEDED(m_pService->GetClipMetadata(999999, &pMetadata)))
                ++failures; // the service knows no such clip
        }
    });
    std::vector<std::thread> readers;
    for (int i = 0; i < 2; ++i)
    {
        readers.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round)
            {
                ComPtr<IDataElementList> pList;
                if (m_pService->GetClipList(nullptr, shotNumber, &pList, nullptr) != S_OK)
                    ++failures;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    running = false;
    failing.join();
    EXPECT_EQ(failures, 0);
}

} // namespace
