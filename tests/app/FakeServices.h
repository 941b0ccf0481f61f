#pragma once

#include <atomic>
#include <deque>
#include <initializer_list>
#include <mutex>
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
    explicit FakeService(std::initializer_list<GUID> iids) : m_iids(iids) {}

    HRESULT QueryInterface(const GUID& iid, void** ppOut) override
    {
        using Trellick::Model::Service::IID_IZephrantWebServiceSetter;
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
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    int GetStatus() override { return m_status; }
    HRESULT Start() override { return S_OK; }
    // The scripted answers in order, then S_FALSE (already stopped). The first
    // stop waits at m_pStopGate when one is set.
    HRESULT Stop(int) override
    {
        TestGate* pGate = nullptr;
        HRESULT hr = S_FALSE;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_stopCalls;
            std::swap(pGate, m_pStopGate);
            if (!m_stopResults.empty())
            {
                hr = m_stopResults.front();
                m_stopResults.pop_front();
            }
        }
        if (pGate != nullptr)
        {
            m_stopEntered.Open();
            pGate->Wait();
        }
        return hr;
    }
    HRESULT Pause() override { return S_OK; }

    HRESULT SetZephrantWebService(Trellick::SDK::IWebService* pWebService) override
    {
        m_pWebService = pWebService;
        return S_OK;
    }

    void ScriptStop(std::initializer_list<HRESULT> results)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopResults.assign(results);
    }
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

    std::atomic<int> m_status{1};
    TestGate m_stopEntered;
    std::atomic<Trellick::SDK::IWebService*> m_pWebService{nullptr};

private:
    std::vector<GUID> m_iids;
    std::mutex m_mutex;
    std::deque<HRESULT> m_stopResults;
    int m_stopCalls = 0;
    TestGate* m_pStopGate = nullptr;
};

// Keeps the last value handed over and whether one was.
template <class T> class Handed
{
public:
    void Set(const T& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
        ++m_count;
    }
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

template <class Interface> class FakeNetworkService : public FakeService<Interface>
{
public:
    using FakeService<Interface>::FakeService;
    HRESULT SetCredential(const Trellick::Model::Service::NetworkCredential&) override { return S_OK; }
    HRESULT SetProxySettings(const Trellick::Model::Service::NetworkProxySettings&) override { return S_OK; }
};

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
    HRESULT DownloadShot(int, bool, bool) override { return S_OK; }
    HRESULT SuspendShotDownload(int) override { return S_OK; }
    HRESULT GetIsShotDLWait(int, bool& waiting) override
    {
        waiting = false;
        return S_OK;
    }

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
    HRESULT CombineShot(long long, bool, bool) override { return S_OK; }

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
    HRESULT TranscodeShot(long long, bool, Trellick::Model::Service::TransType) override { return S_OK; }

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
    HRESULT SetUpdateMonitoringSettings(const Trellick::Model::Service::ProxyUpdateMonitoringSettings&) override
    {
        return S_OK;
    }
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
    HRESULT SetDownloadSettings(const Trellick::Model::Service::ThumbnailDownloadSettings&) override { return S_OK; }
    HRESULT AddDownloadRequest(Trellick::SDK::IShotEntryElement*) override { return S_OK; }
    HRESULT AddDownloadRequest(int, const char*, const char*) override { return S_OK; }
    HRESULT SetDownloadEventListener(Trellick::Model::Service::IThumbnailDownloadEventListener* pListener) override
    {
        m_pListener = pListener;
        return S_OK;
    }

    std::atomic<Trellick::Model::Service::IThumbnailDownloadEventListener*> m_pListener{nullptr};
};
