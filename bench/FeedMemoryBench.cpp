// Memory of reading large shot-feed pages with the web service (not a test;
// see README.md).
//
//   feed-memory-bench BASE_URL USER PASSWORD [READERS] [ROUNDS] [clips|titles]
//
// READERS threads (default 1) each read the first page of the shot feed
// ROUNDS times (default 3), all through one web service as the program's
// readers do, hold the list of entries while they look at every entry's clip
// document (or, with "titles", only at the titles, as the automatic download
// does), and let it go. Prints the entries and the
// seconds of each read, the resident memory and the heap in use while the
// lists are held and after they are let go, and the peak of the process.

#include <sys/resource.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Process/MemoryAllocator.h"
#include "ProcessMemory.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "appfw/AppFramework.h"
#include "appfw/net/IHttpClient.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// The bytes that the C library has handed out and not yet taken back.
double HeapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

ComPtr<IWebService> NewWebService(const char* url, const char* user, const char* password)
{
    ComPtr<appfw::net::IHttpClient> pClient;
    ComPtr<IWebService> pService;
    if (FAILED(AppFramework_CreateInstance(appfw::net::CLSID_QtHttpClient, appfw::net::IID_IHttpClient,
                                           reinterpret_cast<void**>(&pClient))) ||
        FAILED(TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService, reinterpret_cast<void**>(&pService))))
        return ComPtr<IWebService>();
    NetworkSettings settings;
    settings.url = url;
    settings.userId = user;
    settings.password = password;
    pService->SetNetworkSettings(settings);
    pService->SetHttpClient(pClient);
    return pService;
}

// Every entry's title and, when asked for, its clip document, as the
// download manager's walk looks at them; the number of entries so looked at.
int LookAtEntries(IDataElementList* pList, bool clips)
{
    int seen = 0;
    for (int i = 0; i < pList->GetElementCount(); ++i)
    {
        ComPtr<IShotEntryElement> entry;
        if (FAILED(pList->GetElement(i)->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&entry))) ||
            *entry->GetTitle() == '\0')
            continue;
        IClipContentElement* pContent = entry->GetContent();
        seen += !clips || (pContent != nullptr && pContent->GetClip() != nullptr) ? 1 : 0;
    }
    return seen;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s BASE_URL USER PASSWORD [READERS] [ROUNDS] [clips|titles]\n", argv[0]);
        return 2;
    }
    MemoryAllocator::Configure();   // as the program does
    QCoreApplication application(argc, argv);
    const int readers = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 3;
    const bool clips = argc <= 6 || std::string(argv[6]) != "titles";
    std::printf("start: resident %.1f MB\n", ProcessMemory::ResidentKB() / 1024.0);

    const ComPtr<IWebService> pService = NewWebService(argv[1], argv[2], argv[3]);
    std::atomic<int> failures{0};
    std::atomic<long> heldKB{0};
    std::atomic<double> heldHeapMB{0};
    for (int round = 1; round <= rounds; ++round)
    {
        std::vector<std::thread> threads;
        std::atomic<int> holding{0};
        for (int r = 0; r < readers; ++r)
        {
            threads.emplace_back([&, r] {
                ComPtr<IDataElementList> list;
                const auto start = std::chrono::steady_clock::now();
                const HRESULT hr = pService ? pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                    SortItem::None, SortOrder::None, nullptr, nullptr,
                                                                    &list, nullptr)
                                            : E_FAIL;
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (FAILED(hr) || !list)
                {
                    std::printf("round %d reader %d: failed 0x%08X\n", round, r, static_cast<unsigned>(hr));
                    ++failures;
                    ++holding;
                    return;
                }
                std::printf("round %d reader %d: %d entries, %d %s, %.2f s\n", round, r, list->GetElementCount(),
                            LookAtEntries(list, clips), clips ? "clip documents" : "titles", seconds);
                // All lists of the round are held at once before they are let go.
                ++holding;
                while (holding.load() < readers)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                heldKB = ProcessMemory::ResidentKB();
                heldHeapMB = HeapInUseMB();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        std::printf("round %d: resident %.1f MB while held (heap in use %.1f MB), %.1f MB after (heap in use %.1f "
                    "MB), peak %.1f MB\n",
                    round, heldKB / 1024.0, heldHeapMB.load(), ProcessMemory::ResidentKB() / 1024.0, HeapInUseMB(),
                    ProcessMemory::PeakResidentKB() / 1024.0);
    }
    return failures.load() == 0 ? 0 : 1;
}
