/*
 * Checks that cancelling from one thread ends an operation blocked on another, and that the web
 * service stays usable afterwards. Shot and clip numbers are fetched first, because the request
 * paths of later cases contain them. Each case then sets a delay on its path, starts the
 * operation, waits until the watched client has begun the request, and cancels. The client's count
 * of begun requests is what ties the two threads together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "OwnSimulatedService.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "Trellick/SDK/IRequestCanceller.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "WaitFor.h"
#include "WatchedWebService.h"
#include "appfw/net/NetworkErrors.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// A reader of the shot feed that never stops by itself.
class KeepReading : public IShotEntryVisitor
{
public:
    // The reader lives on the test's stack, so the reference counting is a stub that deletes
    // nothing; the reader must outlive each read that uses it.
    HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnShotEntry(IShotEntryElement*) override { return S_OK; }
    // S_FALSE means that no stop is wanted, so a read that ends early was ended by the cancel.
    HRESULT IsStopRequested() override { return S_FALSE; }
};

// The title of the first element of a list as a number; -1 without one.
int FirstNumber(IDataElementList* pList, const GUID& iid)
{
    if (pList == nullptr || pList->GetElementCount() < 1)
        return -1;
    ComPtr<IShotEntryElement> pShot;
    ComPtr<IClipEntryElement> pClip;
    // title points to text owned by the element, so pShot and pClip are declared out here to hold
    // that element until the number is parsed.
    const char* title = nullptr;
    if (iid == IID_IShotEntryElement &&
        SUCCEEDED(pList->GetElement(0)->QueryInterface(iid, reinterpret_cast<void**>(&pShot))))
        title = pShot->GetTitle();
    if (iid == IID_IClipEntryElement &&
        SUCCEEDED(pList->GetElement(0)->QueryInterface(iid, reinterpret_cast<void**>(&pClip))))
        title = pClip->GetTitle();
    // An iid other than the two above leaves title null and gives -1. A title that does not begin
    // with a number makes stoi throw.
    return title != nullptr ? std::stoi(title) : -1;
}

// Each operation of the web service that sends requests, while the service
// holds its answer for eight seconds (its first request only): a cancel of the
// web service's requests ends it at once, failed as cancelled, and the same
// operation begun after the cancel goes out as usual.
TEST(RequestCancelTest, ACancelEndsEveryOperationUnderWay)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    // The test keeps its own pointer to the client, to ask it later how many requests have begun
    // on a path.
    ComPtr<WatchedHttpClient> pClient(new WatchedHttpClient());
    ComPtr<IWebService> pService = WatchedWebService(server.Url(), pClient.Get());
    ASSERT_TRUE(pService);
    ComPtr<IRequestCanceller> pCanceller;
    ASSERT_EQ(S_OK, pService->QueryInterface(IID_IRequestCanceller, reinterpret_cast<void**>(&pCanceller)));
    ComPtr<IShotFeedReader> pReader;
    ASSERT_EQ(S_OK, pService->QueryInterface(IID_IShotFeedReader, reinterpret_cast<void**>(&pReader)));

    ComPtr<IDataElementList> pShots;
    ASSERT_EQ(S_OK, pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                          SortOrder::None, nullptr, nullptr, &pShots, nullptr));
    const int shot = FirstNumber(pShots, IID_IShotEntryElement);
    ComPtr<IDataElementList> pClips;
    ASSERT_EQ(S_OK, pService->GetClipList(nullptr, shot, &pClips, nullptr));
    const int clip = FirstNumber(pClips, IID_IClipEntryElement);
    // A -1 from FirstNumber would put a clip that does not exist into the paths below.
    ASSERT_GE(clip, 0);

    KeepReading reader;
    // path must be the one the operation really requests, as both the delay and the count of begun
    // requests go by it. run is called twice per case, so each call makes its own out pointer; the
    // lambdas capture by reference and use the locals above.
    const struct
    {
        const char* name;
        std::string path;
        std::function<HRESULT()> run;
    } cases[] = {
        {"Login", "rest/services", [&] { return pService->Login(nullptr); }},
        {"GetShotList", "rest/shots/atom",
         [&] {
             ComPtr<IDataElementList> pList;
             return pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                          SortOrder::None, nullptr, nullptr, &pList, nullptr);
         }},
        {"ReadShotList", "rest/shots/atom",
         [&] {
             return pReader->ReadShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                          SortOrder::None, &reader, nullptr, nullptr, nullptr);
         }},
        {"GetClipList", "rest/shots/" + std::to_string(shot) + "/atom",
         [&] {
             ComPtr<IDataElementList> pList;
             return pService->GetClipList(nullptr, shot, &pList, nullptr);
         }},
        {"GetClipFiles", "rest/clips/" + std::to_string(clip) + "/atom",
         [&] {
             ComPtr<IClipFilesElement> pFiles;
             return pService->GetClipFiles(nullptr, clip, &pFiles, nullptr);
         }},
        {"GetClipMetadata", "rest/clips_metadata/" + std::to_string(clip),
         [&] {
             ComPtr<IClipMetadata> pMetadata;
             return pService->GetClipMetadata(clip, &pMetadata);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fault asks for a delay of 8000 ms on the first matching request only. An id above 0
        // shows that the service accepted it; without the delay the operation could finish before
        // the cancel.
        ASSERT_GT(server.AdminJson(HttpRequestType::POST, "faults", "GET " + c.path + "=delay:8000@1")
                      .value("id")
                      .toInt(0),
                  0);
        // Taken before the start, because the path may have been requested already: two cases
        // share rest/shots/atom, and each case runs its operation twice.
        const int begun = pClient->Begun(c.path);
        // launch::async gives the operation its own thread; a deferred one would not start until
        // get().
        auto running = std::async(std::launch::async, c.run);
        // A cancel that came before the request had begun would miss it, and the operation would
        // then sit out the whole delay.
        ASSERT_TRUE(WaitFor([&] { return pClient->Begun(c.path) > begun; }));
        ASSERT_EQ(S_OK, pCanceller->CancelRequests());

        // Three seconds are well below the eight of the delay, so finishing in time cannot be due
        // to the service's answer.
        ASSERT_EQ(std::future_status::ready, running.wait_for(std::chrono::seconds(3)))
            << "the cancel waited for the service's answer";
        EXPECT_EQ(appfw::net::AFW_NETWORK_E_OPERATION_CANCELED, running.get());
        // The cancelled request has used up the delay, so this second run is answered at once and
        // shows that the cancel does not stick to later requests.
        EXPECT_EQ(S_OK, c.run());
    }
}

} // namespace
