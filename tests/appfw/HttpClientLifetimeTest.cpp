#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "HttpClientFixture.h"
#include "HttpTestListeners.h"
#include "appfw/AppFramework.h"

using namespace appfw::net;
using namespace std::chrono_literals;

// A client's worker threads: they end with the client, and nothing of them
// runs afterwards.
namespace {

int ThreadCount()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task"))
    {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                ++count;
        ::closedir(dir);
    }
    return count;
}

// A client of its own, made through the class table, and a GET request for url.
void NewClientAndRequest(const std::string& url, ComPtr<IHttpClient>& client, ComPtr<IHttpRequest>& request)
{
    ASSERT_EQ(S_OK,
              AppFramework_CreateInstance(CLSID_QtHttpClient, IID_IHttpClient, reinterpret_cast<void**>(&client)));
    ASSERT_EQ(S_OK, client->CreateRequest(HttpRequestType::GET, &request));
    ASSERT_EQ(S_OK, request->SetURL(url.c_str()));
}

TEST(HttpClientLifetimeTest, ReleasingAClientEndsItsWorkerThread)
{
    HttpTestServer server;
    server.Handle("/ok", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "fine"); });
    const int before = ThreadCount();
    for (int i = 0; i < 10; ++i)
    {
        ComPtr<IHttpClient> client;
        ComPtr<IHttpRequest> request;
        ASSERT_NO_FATAL_FAILURE(NewClientAndRequest(server.Url("/ok"), client, request));
        ComPtr<IHttpResponse> response;
        EXPECT_EQ(S_OK, client->SendRequest(request.Get(), &response, 0));
    }
    // Qt keeps a few threads of its own (host lookup); the clients' threads are
    // gone. The test server's connection threads end as it sees the closes, which
    // a busy machine may take seconds to let them do.
    for (int wait = 0; wait < 3000 && ThreadCount() > before + 3; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LE(ThreadCount(), before + 3);
}

// Marks, from a thread-exit handler of the thread that set it, that the
// thread has run its exit handlers (slowly, as a loaded machine would).
struct ThreadExitMark
{
    std::atomic<bool>* pExited = nullptr;
    ~ThreadExitMark()
    {
        if (pExited == nullptr)
            return;
        std::this_thread::sleep_for(200ms);
        *pExited = true;
    }
};
thread_local ThreadExitMark t_exitMark;

// Nothing of the worker may still run once the client is gone: a worker ending
// during exit() frees its per-thread state while the process frees it too.
TEST(HttpClientLifetimeTest, ReleasingAClientJoinsItsWorkerThread)
{
    HttpTestServer server;
    server.Handle("/ok", [](const HttpTestRequest&, HttpTestConnection& c) { c.Respond(200, "OK", "fine"); });
    std::atomic<bool> exited{false};
    {
        ComPtr<IHttpClient> client;
        ComPtr<IHttpRequest> request;
        ASSERT_NO_FATAL_FAILURE(NewClientAndRequest(server.Url("/ok"), client, request));
        TestDownloadListener listener;
        listener.answer = [&](int, unsigned long long) {
            t_exitMark.pExited = &exited;
            return S_OK;
        };
        ComPtr<IHttpResponse> response;
        ASSERT_EQ(S_OK, client->Download(request.Get(), &listener, &response, 5000));
    }
    EXPECT_TRUE(exited) << "the worker thread still ran after its client was released";
}

} // namespace
