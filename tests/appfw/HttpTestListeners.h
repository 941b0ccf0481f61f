/*
 * Provides listeners that a test passes to the HTTP client to steer a transfer and look at what
 * arrived. The client calls in with data, progress and the response head; the listener records
 * them and returns the answer the test has chosen. TestDownloadListener guards its records with
 * one mutex, so a test may read them while a download is running. The controlled variant adds
 * flags that a test can flip in the middle of a transfer.
 */
#pragma once

#include <algorithm>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "appfw/net/IHttpDownloadControl.h"
#include "appfw/net/IHttpDownloadEventListener.h"
#include "appfw/net/IHttpUploadEventListener.h"

// Listeners that live on the test's stack: reference counting does nothing.
template <class Interface>
class StackListener : public Interface
{
public:
    // Clearing the out pointer before E_NOINTERFACE tells a client that probes for an optional
    // interface that there is none.
    HRESULT QueryInterface(const GUID&, void** ppOut) override
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
};

// Collects the body and progress of a download; answer decides each data answer.
class TestDownloadListener : public StackListener<appfw::net::IHttpDownloadEventListener>
{
public:
    // Set it before the download starts. It runs while the mutex is held, so it must not call
    // Body(), DataCalls() or the other getters, which would lock the same mutex again. Left empty,
    // it means S_OK.
    std::function<HRESULT(int call, unsigned long long requestId)> answer;

    HRESULT OnDataRecieved(const void* data, int size, unsigned long long requestId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_body.append(static_cast<const char*>(data), static_cast<size_t>(size));
        m_requestIds.push_back(requestId);
        m_largestPiece = std::max(m_largestPiece, size);
        // Counted before answer is asked, so the first piece is call 1.
        ++m_dataCalls;
        return answer ? answer(m_dataCalls, requestId) : S_OK;
    }

    HRESULT OnUpdateProgress(long long received, long long total) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress.emplace_back(received, total);
        return S_OK;
    }

    std::string Body() const
    {
        // Returns a copy made under the lock, which stays stable while further pieces are
        // appended.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_body;
    }
    int DataCalls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_dataCalls;
    }
    int LargestPiece() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_largestPiece;
    }
    std::vector<unsigned long long> RequestIds() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requestIds;
    }
    std::vector<std::pair<long long, long long>> Progress() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_body;
    int m_dataCalls = 0;
    int m_largestPiece = 0;
    std::vector<unsigned long long> m_requestIds;
    std::vector<std::pair<long long, long long>> m_progress;
};

// Answers like the cloud client's uploader: it supplies no bytes itself; progress
// is recorded and answered by progressAnswer.
class TestUploadListener : public StackListener<appfw::net::IHttpUploadEventListener>
{
public:
    // These fields have no lock, so set the answer before the upload and read the records after it
    // has ended.
    HRESULT progressAnswer = S_OK;
    int sizeRequests = 0;
    std::vector<std::pair<long long, long long>> progress;

    HRESULT OnDataRequested(void* buffer, int size, int* pRead, int* pTotal) override
    {
        // A call without a buffer only asks for a size, and these are counted. With or without a
        // buffer, the answer is a failure code and the out values stay untouched.
        if (buffer == nullptr)
            ++sizeRequests;
        return static_cast<HRESULT>(0x8000FFFFu);
    }

    HRESULT OnUpdateProgress(long long sent, long long total) override
    {
        progress.emplace_back(sent, total);
        return progressAnswer;
    }
};

// A download listener with the optional control: it records the answer's head,
// takes data only while ready, and asks for a stop once stop is set.
class ControlledDownloadListener : public TestDownloadListener, public appfw::net::IHttpDownloadControl
{
public:
    HRESULT headAnswer = S_OK;
    // Atomic, because a test changes these flags from its own thread while the client may be
    // polling them on another.
    std::atomic<bool> ready{true};
    std::atomic<bool> stop{false};
    int headStatus = 0;
    std::vector<std::pair<std::string, std::string>> headers;

    HRESULT QueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == appfw::net::IID_IHttpDownloadControl)
        {
            *ppOut = static_cast<appfw::net::IHttpDownloadControl*>(this);
            return S_OK;
        }
        return TestDownloadListener::QueryInterface(iid, ppOut);
    }
    // Both bases declare these two methods, and one override here serves both and removes the
    // ambiguity.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT OnResponseStarted(int statusCode, const appfw::net::HttpHeader* pHeaders, int count) override
    {
        headStatus = statusCode;
        // Names and values are copied into strings, so they outlast the call. Entries are
        // appended, so a second head would add to the first.
        for (int i = 0; i < count; ++i)
            headers.emplace_back(pHeaders[i].name, pHeaders[i].value);
        return headAnswer;
    }
    HRESULT IsReadyForData() override { return ready ? S_OK : S_FALSE; }
    HRESULT IsStopRequested() override { return stop ? S_OK : S_FALSE; }

    // Compares names exactly, including case, and returns the first match or an empty string.
    std::string Header(const std::string& name) const
    {
        for (const auto& header : headers)
            if (header.first == name)
                return header.second;
        return std::string();
    }
};
