/*
 * One request is caught between two accounts: it goes out with the old password, its answer is
 * held, the settings change, and only then does the answer reach the gate. The request runs on a
 * second thread through a GatedHttpClient wrapped round HeldAnswerClient, while the test's thread
 * steers it with WaitForHeldAnswer and LetAnswersThrough. The account lives in two places, the
 * client's credential and the gate, so each change of account sets both.
 */
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "OwnSimulatedService.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "WebService/AccountGate.h"
#include "WebService/GatedHttpClient.h"
#include "appfw/Unknown.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/INetworkCredential.h"
#include "appfw/net/NetworkErrors.h"

using namespace appfw::net;

namespace {

// The real client, whose answers reach their caller only once the test lets
// them: a request is sent at once, under the account of that moment.
class HeldAnswerClient : public Unknown, public IHttpClient
{
public:
    HeldAnswerClient() : Unknown("HeldAnswerClient", nullptr), m_pClient(CreateRealHttpClient()) {}

    DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == IID_IHttpClient)
            return GetInterface(static_cast<IHttpClient*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }

    // Waits until an answer is held; false after a minute without one.
    bool WaitForHeldAnswer()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is tested before the first wait, so an answer that was held before this
        // call is not missed.
        return m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_held; });
    }
    void LetAnswersThrough()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // It is not set back, so later requests, the gate's new trial and the last Get among them,
        // pass without stopping.
        m_released = true;
        m_changed.notify_all();
    }

    HRESULT CreateRequest(HttpRequestType type, IHttpRequest** ppRequest) override
    {
        return m_pClient->CreateRequest(type, ppRequest);
    }
    HRESULT SendRequest(IHttpRequest* pRequest, IHttpResponse** ppResponse, int timeout) override
    {
        // Sent before the mutex is taken. Were it held during the send, WaitForHeldAnswer could
        // not get the lock, and its limit of a minute would not run.
        const HRESULT hr = m_pClient->SendRequest(pRequest, ppResponse, timeout);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        m_changed.notify_all();
        // The same condition variable carries both signals, held and released, so each side waits
        // with a predicate of its own and the notifications wake every waiter.
        m_changed.wait(lock, [this] { return m_released; });
        return hr;
    }
    // This call and the ones below go straight to the real client; only SendRequest holds an
    // answer back.
    HRESULT AbortRequest(unsigned long long requestId) override { return m_pClient->AbortRequest(requestId); }
    HRESULT Download(IHttpRequest* pRequest, IHttpDownloadEventListener* pListener, IHttpResponse** ppResponse,
                     int timeout) override
    {
        return m_pClient->Download(pRequest, pListener, ppResponse, timeout);
    }
    HRESULT Upload(IHttpRequest* pRequest, IHttpUploadEventListener* pListener, IHttpResponse** ppResponse) override
    {
        return m_pClient->Upload(pRequest, pListener, ppResponse);
    }
    HRESULT GetCredential(INetworkCredential** ppCredential) override { return m_pClient->GetCredential(ppCredential); }
    HRESULT GetProxySettings(INetworkProxySettings** ppSettings) override
    {
        return m_pClient->GetProxySettings(ppSettings);
    }

private:
    ComPtr<IHttpClient> m_pClient;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both flags are guarded by m_mutex and go from false to true once in the life of the client.
    bool m_held = false;
    bool m_released = false;
};

// Changes only the client's credential; the gate has to be told by SetGate. A failed assertion
// leaves this function, not the test that called it.
void SetAccount(IHttpClient* pClient, const std::string& url, const std::string& password)
{
    ComPtr<INetworkCredential> pCredential;
    ASSERT_EQ(S_OK, pClient->GetCredential(&pCredential));
    pCredential->SetServiceURL(url.c_str());
    pCredential->SetUserID(SimulatedService::User().c_str());
    pCredential->SetPassword(password.c_str());
}

// The response is dropped on return: callers judge by the code alone.
HRESULT Get(IHttpClient* pClient, const std::string& url)
{
    ComPtr<IHttpRequest> pRequest;
    HRESULT hr = pClient->CreateRequest(HttpRequestType::GET, &pRequest);
    if (FAILED(hr))
        return hr;
    pRequest->SetURL(url.c_str());
    ComPtr<IHttpResponse> pResponse;
    return pClient->SendRequest(pRequest, &pResponse, 30000);
}

// A refusal of the old password that comes back after new settings were
// given says nothing of the new account: it is offered at once, not held
// for the refusal's pause.
TEST(AccountGateSettingsTest, ARefusalOfTheOldAccountAfterNewSettingsLeavesTheNewOneFree)
{
    OwnSimulatedService server;
    ASSERT_FALSE(server.Url().empty());
    const std::string shots = server.Url() + "rest/shots/atom";
    ComPtr<HeldAnswerClient> pClient(new HeldAnswerClient);
    appfw::logging::LoggerHelper log;
    ComPtr<Trellick::SDK::GatedHttpClient> pGate(new Trellick::SDK::GatedHttpClient(pClient, log));
    SetAccount(pClient, server.Url(), "not-the-password");
    pGate->SetGate(Trellick::SDK::AccountGate::For(server.Url(), SimulatedService::User(), "not-the-password"));

    auto late = std::async(std::launch::async, [&] { return Get(pGate, shots); });
    ASSERT_TRUE(pClient->WaitForHeldAnswer());
    // Both the credential and the gate are changed before the answer is let through, so the
    // refusal of the old password arrives when the new account is already in place.
    SetAccount(pClient, server.Url(), SimulatedService::Password());
    pGate->SetGate(
        Trellick::SDK::AccountGate::For(server.Url(), SimulatedService::User(), SimulatedService::Password()));
    pClient->LetAnswersThrough();
    // Its trial goes at once, under the account of that moment.
    EXPECT_EQ(S_OK, late.get());

    // A second request shows that no pause was left on the new account: had the late refusal been
    // counted against it, this one would fail at once.
    EXPECT_EQ(S_OK, Get(pGate, shots));
}

} // namespace
