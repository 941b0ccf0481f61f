/*
 * Takes the place of the model services, so that a test can script what a service answers and read
 * afterwards what it was asked. FakeService holds the shared part, the status with Start and Stop,
 * and the concrete fakes add the recording of settings, listeners and requests. What is handed
 * over is copied under a mutex or kept in an atomic, so the test's thread may read it while other
 * threads still call. Scripts and gates have to be set before the call they are meant to affect.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "TestGate.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/IProxyCombineManager.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/Service/IProxyTranscodeManager.h"
#include "Trellick/Model/Service/IProxyUpdateMonitor.h"
#include "Trellick/Model/Service/IThumbnailDownloadManager.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"

// The status and the stop of a model service as a test scripts them. The
// objects belong to the test: reference counting does nothing.
template <class Interface>
class FakeService : public Interface, public Trellick::Model::Service::IZephrantWebServiceSetter
{
public:
    // The ids under which QueryInterface hands out Interface. The list needs at least one for
    // IID_IUnknown and IID_IService to be answered, since those are tested inside the loop over
    // it.
    explicit FakeService(std::initializer_list<GUID> iids) : m_iids(iids) {}

    HRESULT QueryInterface(const GUID& iid, void** ppOut) override
    {
        using Trellick::Model::Service::IID_IZephrantWebServiceSetter;
        // Interface and the setter are separate bases with their own places inside the object, so
        // each branch casts to the base that the caller will use before the pointer becomes void.
        if (iid == IID_IZephrantWebServiceSetter)
        {
            *ppOut = static_cast<IZephrantWebServiceSetter*>(this);
            return S_OK;
        }
        for (const GUID& known : m_iids)
        {
            if (iid == known || iid == IID_IUnknown || iid == Trellick::Model::Service::IID_IService)
            {
                *ppOut = static_cast<Interface*>(this);
                return S_OK;
            }
        }
        // The output pointer keeps its old value here, so a caller has to go by the result.
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    int GetStatus() override { return m_status; }
    // The scripted start result; a success makes the service run.
    HRESULT Start() override
    {
        // Counted before the result is looked at, so failed starts count too. The result stays in
        // force for later starts, unlike the scripted stop answers, which are used up.
        ++m_startCalls;
        const HRESULT hr = m_startResult;
        if (SUCCEEDED(hr))
            m_status = 2;
        return hr;
    }
    // The scripted answers in order, then S_OK, or S_FALSE when already
    // stopped. The first stop waits at m_pStopGate when one is set.
    HRESULT Stop(int) override
    {
        // Example with status 2 and the script {MODEL_E_TIMEOUT, S_OK}: the first call returns the
        // timeout and leaves 2, the second returns S_OK and sets 1, the third finds the script
        // empty and returns S_FALSE.
        TestGate* pGate = nullptr;
        // As a real service: S_FALSE when already stopped.
        HRESULT hr = m_status == 1 ? S_FALSE : S_OK;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_stopCalls;
            // The swap takes the gate out of the member, so later stops pass without waiting.
            std::swap(pGate, m_pStopGate);
            if (!m_stopResults.empty())
            {
                hr = m_stopResults.front();
                m_stopResults.pop_front();
            }
        }
        // The wait comes after the lock is released; otherwise StopCalls and a second Stop would
        // block until the gate opens. Opening m_stopEntered first tells the test that the stop has
        // arrived and is about to be held.
        if (pGate != nullptr)
        {
            m_stopEntered.Open();
            pGate->Wait();
        }
        // Only a timeout leaves the status as it was; a scripted failure of another kind still
        // marks the service stopped.
        if (hr != MODEL_E_TIMEOUT)
            m_status = 1;
        return hr;
    }
    HRESULT Pause() override { return S_OK; }

    HRESULT SetZephrantWebService(Trellick::SDK::IWebService* pWebService) override
    {
        m_pWebService = pWebService;
        return S_OK;
    }

    // Replaces what is left of an earlier script instead of adding to it.
    void ScriptStop(std::initializer_list<HRESULT> results)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopResults.assign(results);
    }
    // Keeps a pointer only, so the gate has to outlive the stop that waits at it.
    void HoldFirstStop(TestGate& gate)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pStopGate = &gate;
    }
    int StopCalls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopCalls;
    }

    // 1 is stopped and 2 is running; a fake begins stopped.
    std::atomic<int> m_status{1};
    std::atomic<HRESULT> m_startResult{S_OK};
    std::atomic<int> m_startCalls{0};
    TestGate m_stopEntered;
    std::atomic<Trellick::SDK::IWebService*> m_pWebService{nullptr};

private:
    std::vector<GUID> m_iids;
    std::mutex m_mutex;
    std::deque<HRESULT> m_stopResults;
    int m_stopCalls = 0;
    TestGate* m_pStopGate = nullptr;
};

// Keeps the last value handed over and how many were.
template <class T> class Handed
{
public:
    void Set(const T& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
        ++m_count;
    }
    // Returns a copy, so the value stays valid after the lock is gone. Before the first Set it is
    // a value-initialized T; a Count of 0 tells that apart from a default value that was handed
    // over.
    T Get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    T m_value{};
    int m_count = 0;
};

// Adds the credential and proxy calls shared by the services that use the network. A derived fake
// puts IID_INetworkService into its id list too, and QueryInterface answers it with the same
// Interface pointer.
template <class Interface> class FakeNetworkService : public FakeService<Interface>
{
public:
    using FakeService<Interface>::FakeService;
    HRESULT SetCredential(const Trellick::Model::Service::NetworkCredential& credential) override
    {
        // Kept before the result is returned, so a test can inspect a credential that the fake
        // then rejects.
        m_credential.Set(credential);
        return m_credentialResult;
    }
    HRESULT SetProxySettings(const Trellick::Model::Service::NetworkProxySettings& proxy) override
    {
        m_proxy.Set(proxy);
        return S_OK;
    }

    Handed<Trellick::Model::Service::NetworkCredential> m_credential;
    Handed<Trellick::Model::Service::NetworkProxySettings> m_proxy;
    std::atomic<HRESULT> m_credentialResult{S_OK};
};

// The calls of one kind that a fake recorded, in order.
template <class T> class Calls
{
public:
    void Add(const T& call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }
    std::vector<T> Get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::vector<T> m_calls;
};

// Records download requests and answers whether a shot is waiting from a list that the test fills.
// Suspending a shot succeeds without leaving a record.
class FakeDownloadManager : public FakeNetworkService<Trellick::Model::Service::IProxyDownloadManager>
{
public:
    FakeDownloadManager()
        : FakeNetworkService(
              {Trellick::Model::Service::IID_IProxyDownloadManager, Trellick::Model::Service::IID_INetworkService})
    {}
    HRESULT SetDownloadSettings(const Trellick::Model::Service::ProxyDownloadSettings& settings) override
    {
        m_settings.Set(settings);
        return S_OK;
    }
    HRESULT SetDownloadEventListener(Trellick::Model::Service::IProxyDownloadEventListener* pListener) override
    {
        m_pListener = pListener;
        return S_OK;
    }
    struct Request
    {
        int shotNumber;
        bool resume;
        bool priority;
    };
    HRESULT DownloadShot(int shotNumber, bool resume, bool priority) override
    {
        m_requests.Add({shotNumber, resume, priority});
        return S_OK;
    }
    HRESULT SuspendShotDownload(int) override { return S_OK; }
    // Waiting for the shot numbers in m_waiting.
    HRESULT GetIsShotDLWait(int shotNumber, bool& waiting) override
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        waiting = std::find(m_waiting.begin(), m_waiting.end(), shotNumber) != m_waiting.end();
        return S_OK;
    }
    // Marks a shot as waiting and returns at once; it doesn't block until something happens.
    // Nothing takes a number out again, and adding one twice changes no answer.
    void Wait(int shotNumber)
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        m_waiting.push_back(shotNumber);
    }

    Calls<Request> m_requests;
    // A lock of its own, as the base class keeps m_mutex private.
    std::mutex m_waitingMutex;
    std::vector<int> m_waiting;
    Handed<Trellick::Model::Service::ProxyDownloadSettings> m_settings;
    std::atomic<Trellick::Model::Service::IProxyDownloadEventListener*> m_pListener{nullptr};
};

class FakeCombineManager : public FakeService<Trellick::Model::Service::IProxyCombineManager>
{
public:
    FakeCombineManager() : FakeService({Trellick::Model::Service::IID_IProxyCombineManager}) {}
    HRESULT SetCombineSettings(const Trellick::Model::Service::ProxyCombineSettings& settings) override
    {
        m_settings.Set(settings);
        return S_OK;
    }
    HRESULT SetCombineEventListener(Trellick::Model::Service::IProxyCombineEventListener* pListener) override
    {
        m_pListener = pListener;
        return S_OK;
    }
    struct Request
    {
        long long shotId;
        bool force;
        bool skipAutoTranscode;
    };
    HRESULT CombineShot(long long shotId, bool force, bool skipAutoTranscode) override
    {
        m_requests.Add({shotId, force, skipAutoTranscode});
        return S_OK;
    }

    Calls<Request> m_requests;
    Handed<Trellick::Model::Service::ProxyCombineSettings> m_settings;
    std::atomic<Trellick::Model::Service::IProxyCombineEventListener*> m_pListener{nullptr};
};

class FakeTranscodeManager : public FakeService<Trellick::Model::Service::IProxyTranscodeManager>
{
public:
    FakeTranscodeManager() : FakeService({Trellick::Model::Service::IID_IProxyTranscodeManager}) {}
    HRESULT SetTranscodeSettings(const Trellick::Model::Service::ProxyTranscodeSettings& settings) override
    {
        m_settings.Set(settings);
        return S_OK;
    }
    HRESULT SetTranscodeEventListener(Trellick::Model::Service::IProxyTranscodeEventListener* pListener) override
    {
        m_pListener = pListener;
        return S_OK;
    }
    struct Request
    {
        long long shotId;
        Trellick::Model::Service::TransType format;
    };
    HRESULT TranscodeShot(long long shotId, bool, Trellick::Model::Service::TransType format) override
    {
        // The unnamed flag is dropped, so a test can't check it through m_requests.
        m_requests.Add({shotId, format});
        return S_OK;
    }

    Calls<Request> m_requests;
    Handed<Trellick::Model::Service::ProxyTranscodeSettings> m_settings;
    std::atomic<Trellick::Model::Service::IProxyTranscodeEventListener*> m_pListener{nullptr};
};

class FakeUpdateMonitor : public FakeNetworkService<Trellick::Model::Service::IProxyUpdateMonitor>
{
public:
    FakeUpdateMonitor()
        : FakeNetworkService(
              {Trellick::Model::Service::IID_IProxyUpdateMonitor, Trellick::Model::Service::IID_INetworkService})
    {}
    HRESULT SetUpdateMonitoringSettings(const Trellick::Model::Service::ProxyUpdateMonitoringSettings& settings) override
    {
        m_settings.Set(settings);
        return S_OK;
    }
    Handed<Trellick::Model::Service::ProxyUpdateMonitoringSettings> m_settings;
    HRESULT
    SetUpdateMonitorEventListener(Trellick::Model::Service::IProxyUpdateMonitorEventListener* pListener) override
    {
        m_pListener = pListener;
        return S_OK;
    }

    std::atomic<Trellick::Model::Service::IProxyUpdateMonitorEventListener*> m_pListener{nullptr};
};

class FakeThumbnailDownloadManager : public FakeNetworkService<Trellick::Model::Service::IThumbnailDownloadManager>
{
public:
    FakeThumbnailDownloadManager()
        : FakeNetworkService(
              {Trellick::Model::Service::IID_IThumbnailDownloadManager, Trellick::Model::Service::IID_INetworkService})
    {}
    HRESULT SetDownloadSettings(const Trellick::Model::Service::ThumbnailDownloadSettings& settings) override
    {
        m_settings.Set(settings);
        return S_OK;
    }
    Handed<Trellick::Model::Service::ThumbnailDownloadSettings> m_settings;
    // This overload leaves no trace; only requests made with a shot number, url and file name
    // reach m_requests.
    HRESULT AddDownloadRequest(Trellick::SDK::IShotEntryElement*) override { return S_OK; }
    struct Request
    {
        int shotNumber;
        std::string url;
        std::string fileName;
    };
    HRESULT AddDownloadRequest(int shotNumber, const char* url, const char* fileName) override
    {
        // Builds strings from both pointers, so the record outlives the caller's buffers; neither
        // pointer may be null.
        m_requests.Add({shotNumber, url, fileName});
        return S_OK;
    }
    Calls<Request> m_requests;
    HRESULT SetDownloadEventListener(Trellick::Model::Service::IThumbnailDownloadEventListener* pListener) override
    {
        m_pListener = pListener;
        return S_OK;
    }

    std::atomic<Trellick::Model::Service::IThumbnailDownloadEventListener*> m_pListener{nullptr};
};
