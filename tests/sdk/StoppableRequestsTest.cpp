/*
 * Checks that a caller's stop cancels that caller's request and leaves the others alone. The test
 * finds a shot and a clip to work on, then runs a table of operations, each described by a fault
 * rule, a request path and a function to run. The client's count of begun requests per path tells
 * when a request is under way, and the delay rule keeps it there long enough to be stopped. The
 * steps within a case therefore depend on their order: early stop, delay rule, plain caller,
 * stopped caller, stop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "OwnSimulatedService.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IStoppableRequests.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WaitFor.h"
#include "WatchedWebService.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// A caller's stop: a flag that the test sets.
class FlagStop : public appfw::net::IHttpStopControl
{
public:
    // The object lives on the test's stack, so the counts are constant and Release deletes
    // nothing.
    HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT IsStopRequested() override { return m_stopped ? S_OK : S_FALSE; }

    // Atomic because the test sets it while the operation polls it from another thread.
    std::atomic<bool> m_stopped{false};
};

// The number in the title of the first entry of a list; -1 without one.
template <class Entry>
int FirstNumber(IDataElementList* pList, const GUID& iid)
{
    ComPtr<Entry> pEntry;
    if (pList == nullptr || pList->GetElementCount() < 1 ||
        FAILED(pList->GetElement(0)->QueryInterface(iid, reinterpret_cast<void**>(&pEntry))) || !pEntry ||
        pEntry->GetTitle() == nullptr)
        return -1;
    // Reads the leading digits of the title, and throws on a title that does not begin with a
    // number.
    return std::stoi(pEntry->GetTitle());
}

// Each operation that takes its caller's stop, while the service holds the
// answers to two such requests: the caller's stop ends its own at once,
// failed as cancelled and with nothing handed over, while the same operation
// of another caller of the web service, under way at the same time, gets its
// answer. A stop that has come before the call sends nothing.
TEST(StoppableRequestsTest, ACallersStopEndsItsOwnRequestAlone)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    ComPtr<WatchedHttpClient> pClient(new WatchedHttpClient());
    ComPtr<IWebService> pService = WatchedWebService(server.Url(), pClient.Get());
    ASSERT_TRUE(pService);
    ComPtr<IStoppableRequests> pStoppable;
    ASSERT_EQ(S_OK, pService->QueryInterface(IID_IStoppableRequests, reinterpret_cast<void**>(&pStoppable)));

    ComPtr<IDataElementList> pShots;
    ASSERT_EQ(S_OK, pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                          SortOrder::None, nullptr, nullptr, &pShots, nullptr));
    const int shot = FirstNumber<IShotEntryElement>(pShots, IID_IShotEntryElement);
    ComPtr<IDataElementList> pClips;
    ASSERT_EQ(S_OK, pService->GetClipList(nullptr, shot, &pClips, nullptr));
    const int clip = FirstNumber<IClipEntryElement>(pClips, IID_IClipEntryElement);
    // -1 would mean that the clip list has no usable first entry, and the paths below need a real
    // number.
    ASSERT_GE(clip, 0);

    // Each case runs the operation under a stop (null: the plain operation)
    // and tells whether it handed something over.
    using Operation = std::function<HRESULT(appfw::net::IHttpStopControl* pStop, bool& handedOver)>;
    const struct
    {
        const char* name;
        std::string rule;
        // The rule names method and path for the service, while this path alone is the key for the
        // client's count.
        std::string path;
        Operation run;
    } cases[] = {
        {"ReadClipList", "GET rest/shots/" + std::to_string(shot) + "/atom", "rest/shots/" + std::to_string(shot) + "/atom",
         [&](appfw::net::IHttpStopControl* pStop, bool& handedOver) {
             ComPtr<IDataElementList> pList;
             const HRESULT hr = pStoppable->ReadClipList(nullptr, shot, pStop, &pList, nullptr);
             handedOver = static_cast<bool>(pList);
             return hr;
         }},
        {"ReadClipFiles", "GET rest/clips/" + std::to_string(clip) + "/atom", "rest/clips/" + std::to_string(clip) + "/atom",
         [&](appfw::net::IHttpStopControl* pStop, bool& handedOver) {
             ComPtr<IClipFilesElement> pFiles;
             const HRESULT hr = pStoppable->ReadClipFiles(nullptr, clip, pStop, &pFiles, nullptr);
             handedOver = static_cast<bool>(pFiles);
             return hr;
         }},
        {"ReadClipMetadata", "GET rest/clips_metadata/" + std::to_string(clip),
         "rest/clips_metadata/" + std::to_string(clip),
         [&](appfw::net::IHttpStopControl* pStop, bool& handedOver) {
             ComPtr<IClipMetadata> pMetadata;
             const HRESULT hr = pStoppable->ReadClipMetadata(clip, pStop, &pMetadata);
             handedOver = static_cast<bool>(pMetadata);
             return hr;
         }},
        {"ReportTraffic", "POST rest/trafficreport", "rest/trafficreport",
         [&](appfw::net::IHttpStopControl* pStop, bool& handedOver) {
             // The report has no result object, so there is nothing that could be handed over.
             handedOver = false;
             return pStoppable->ReportTraffic(1000, "TYPE_API_PROXY_DOWNLOAD", "clip.MP4", pStop, nullptr);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlagStop early;
        early.m_stopped = true;
        // Starts as true, so that the check below passes only if the operation has set it to
        // false.
        bool handedOver = true;
        // Later counts are compared with this value and not with 0, since the setup may already
        // have sent requests to the same path.
        const int before = pClient->Begun(c.path);
        EXPECT_EQ(appfw::net::AFW_NETWORK_E_OPERATION_CANCELED, c.run(&early, handedOver));
        EXPECT_FALSE(handedOver);
        EXPECT_EQ(before, pClient->Begun(c.path)) << "a request went out after the stop";

        // A positive id shows that the service took the rule. An answer without an id gives 0 and
        // ends the test here.
        ASSERT_GT(server.AdminJson(HttpRequestType::POST, "faults", c.rule + "=delay:5000@2").value("id").toInt(0), 0);
        auto other = std::async(std::launch::async, [&] {
            bool kept = false;
            return c.run(nullptr, kept);
        });
        // Waiting for the first request before starting the second makes before + 1 surely the
        // plain caller's and before + 2 the stopped one's.
        ASSERT_TRUE(WaitFor([&] { return pClient->Begun(c.path) == before + 1; }));
        // Declared before the future that uses them: the destructor of a std::async future waits
        // for its thread, so both still exist for it when an ASSERT leaves early.
        FlagStop stop;
        bool stoppedHandedOver = true;
        auto stopped = std::async(std::launch::async, [&] { return c.run(&stop, stoppedHandedOver); });
        ASSERT_TRUE(WaitFor([&] { return pClient->Begun(c.path) == before + 2; }));
        // Set once both requests are out, otherwise this would repeat the early stop above.
        stop.m_stopped = true;

        // This limit has to stay below the rule's delay, or an operation that sat out the answer
        // would pass too.
        ASSERT_EQ(std::future_status::ready, stopped.wait_for(std::chrono::seconds(3)))
            << "the stop waited for the service's answer";
        EXPECT_EQ(appfw::net::AFW_NETWORK_E_OPERATION_CANCELED, stopped.get());
        EXPECT_FALSE(stoppedHandedOver);
        // A wait of 0 seconds just polls: timeout means that the plain request is still running.
        EXPECT_EQ(std::future_status::timeout, other.wait_for(std::chrono::seconds(0)))
            << "another caller's request ended with the stop";
        EXPECT_EQ(S_OK, other.get());
    }
}

} // namespace
