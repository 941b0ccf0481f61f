#pragma once

#include <algorithm>
#include <deque>
#include <mutex>

#include "Service/Base/WorkSignal.h"

namespace Trellick::Model::Service {

// A thread-safe FIFO of pending requests that refuses duplicates: two
// requests are the same when T's operator== says so.
template <class T>
class RequestQueue
{
public:
    virtual ~RequestQueue() = default;

    // Every request added from now on notifies pSignal (null: none), so
    // that a loop waiting for work takes it at once.
    void NotifyOnAdd(WorkSignal* pSignal)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pSignal = pSignal;
    }

    // Appends request (toFront false) or puts it at the front (toFront true).
    // When an equal request is queued: toFront false leaves the queue as it
    // is and gives false; toFront true moves the queued one, with its own
    // fields, to the front. Otherwise true.
    bool AddRequest(T request, bool toFront)
    {
        WorkSignal* pSignal = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = std::find(m_requests.begin(), m_requests.end(), request);
            if (!toFront && found != m_requests.end())
                return false;
            if (!toFront)
            {
                m_requests.push_back(std::move(request));
            }
            else if (found != m_requests.end())
            {
                T queued = std::move(*found);
                m_requests.erase(found);
                m_requests.push_front(std::move(queued));
            }
            else
            {
                m_requests.push_front(std::move(request));
            }
            pSignal = m_pSignal;
        }
        if (pSignal != nullptr)
            pSignal->Notify();
        return true;
    }

    // Takes the front request into out; false (out untouched) when empty.
    bool GetRequest(T& out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_requests.empty())
            return false;
        out = std::move(m_requests.front());
        m_requests.pop_front();
        return true;
    }

    // A copy of the queued requests, front first; the queue is left as it is.
    std::deque<T> GetRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    // Whether a request equal to request is queued.
    bool HasRequest(const T& request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_requests.begin(), m_requests.end(), request) != m_requests.end();
    }

    // Takes the queued request equal to request out; false when none is.
    bool RemoveRequest(const T& request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find(m_requests.begin(), m_requests.end(), request);
        if (found == m_requests.end())
            return false;
        m_requests.erase(found);
        return true;
    }

    int GetCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_requests.size());
    }

private:
    std::deque<T> m_requests;
    WorkSignal* m_pSignal = nullptr;
    std::mutex m_mutex;
};

} // namespace Trellick::Model::Service
