// Downloads files with the file downloader, all at once, and prints the
// throughput and the peak resident memory of the process.
//
//   download-bench BASE_URL USER PASSWORD OUT_DIR PATH...
//
// Each PATH is relative to BASE_URL and is written to OUT_DIR under its last
// path piece. USER may be "-" for a server without authentication.

#include <sys/resource.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Process/MemoryAllocator.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "appfw/AppFramework.h"
#include "appfw/net/IHttpClient.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// A suspended download counts as running, so main keeps polling until it leaves that state. Any
// other status ends the wait and is then judged as completed or failed.
bool IsRunning(FileDownloadStatus status)
{
    return status == FileDownloadStatus::Downloading || status == FileDownloadStatus::Received ||
           status == FileDownloadStatus::Suspended;
}

// Linux reports ru_maxrss in kilobytes. It is a high-water mark that never falls, so it also
// covers the setup before the clock starts.
long PeakResidentKB()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// CPU seconds (user and system) and minor page faults of the process so far.
void CpuAndFaults(double& seconds, long& faults)
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // Whole seconds and microseconds are summed apart: 1 s + 2 s and 300000 + 400000 us give 3.7.
    // The totals run from process start, so main subtracts an earlier reading.
    seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    faults = usage.ru_minflt;
}

} // namespace

int main(int argc, char** argv)
{
    // Six is the program name, four fixed arguments and at least one PATH.
    if (argc < 6)
    {
        std::fprintf(stderr, "usage: %s BASE_URL USER PASSWORD OUT_DIR PATH...\n", argv[0]);
        return 2;
    }
    MemoryAllocator::Configure();   // as the program does
    QCoreApplication application(argc, argv);
    const std::string user = std::string(argv[2]) == "-" ? std::string() : argv[2];
    const std::string outDir = argv[4];

    ComPtr<appfw::net::IHttpClient> pClient;
    ComPtr<IWebService> pService;
    if (FAILED(AppFramework_CreateInstance(appfw::net::CLSID_QtHttpClient, appfw::net::IID_IHttpClient,
                                           reinterpret_cast<void**>(&pClient))) ||
        FAILED(TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService, reinterpret_cast<void**>(&pService))))
    {
        std::fprintf(stderr, "cannot create the HTTP client or the web service\n");
        return 1;
    }
    NetworkSettings settings;
    settings.url = argv[1];
    settings.userId = user;
    settings.password = argv[3];
    pService->SetNetworkSettings(settings);
    pService->SetHttpClient(pClient);

    std::vector<ComPtr<IFileDownloader>> downloaders;
    double cpuBefore = 0.0;
    long faultsBefore = 0;
    // Read after the client and service are set up, so their creation is not charged to the
    // downloads.
    CpuAndFaults(cpuBefore, faultsBefore);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 5; i < argc; ++i)
    {
        const std::string path = argv[i];
        // Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
        // For "a/b.mp4" it gives 1, so the name starts at 2: "b.mp4".
        const std::string local = outDir + "/" + path.substr(path.rfind('/') + 1);
        ComPtr<IFileDownloader> pDownloader;
        if (FAILED(pService->CreateFileDownloader(&pDownloader)) ||
            pDownloader->StartDownload(path.c_str(), false, local.c_str(), false, 0, 10000) != S_OK)
        {
            std::fprintf(stderr, "cannot start %s\n", path.c_str());
            return 1;
        }
        downloaders.push_back(pDownloader);
    }

    // Received but not yet written: what waits in the downloaders' queues.
    long long maxQueued = 0;
    for (bool running = true; running;)
    {
        running = false;
        long long queued = 0;
        for (auto& pDownloader : downloaders)
        {
            // Once one download is found running, the others' status is not asked for, but the
            // progress below is still read for each so that the sum is complete.
            running = running || IsRunning(pDownloader->GetDownloadStatus());
            const FileDownloadProgress progress = pDownloader->GetDownloadProgress();
            queued += progress.receivedBytes - progress.writtenBytes;
        }
        // A sampled peak: a queue that grows and drains between two polls is missed.
        maxQueued = std::max(maxQueued, queued);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    long long bytes = 0;
    bool failed = false;
    for (auto& pDownloader : downloaders)
    {
        // One download that did not complete marks the whole run failed, yet its written bytes
        // still count.
        failed = failed || pDownloader->GetDownloadStatus() != FileDownloadStatus::Completed;
        bytes += pDownloader->GetDownloadProgress().writtenBytes;
    }
    // Includes the sleep after the last poll, so very short runs look slower than they were.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Letting the downloaders go before the second reading puts the cost of this step into cpuS
    // and minorFaults, but not into seconds.
    downloaders.clear();
    double cpu = 0.0;
    long faults = 0;
    CpuAndFaults(cpu, faults);

    // Sizes use 1024 * 1024 bytes per MB: 52428800 bytes in 2 s print as MBps=25.0.
    std::printf("files=%d bytes=%lld seconds=%.3f MBps=%.1f peakRssMB=%.1f maxQueuedMB=%.1f cpuS=%.3f minorFaults=%ld%s\n",
                argc - 5, bytes, seconds, static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds,
                PeakResidentKB() / 1024.0, static_cast<double>(maxQueued) / (1024.0 * 1024.0), cpu - cpuBefore,
                faults - faultsBefore, failed ? " FAILED" : "");
    return failed ? 1 : 0;
}
