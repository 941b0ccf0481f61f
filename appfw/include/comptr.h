#pragma once

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "appfw/IUnknown.h"

// Owns one reference to one interface. Misuse stops the program.
template <class T>
class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a reference of its own on p.
    ComPtr(T* p) : m_p(p)
    {
        if (m_p != nullptr)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other)
    {
        ComPtr copy(other);
        Swap(copy);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ComPtr& operator=(T* p)
    {
        ComPtr copy(p);
        Swap(copy);
        return *this;
    }

    void Reset()
    {
        T* p = m_p;
        m_p = nullptr;
        if (p != nullptr)
            p->Release();
    }

    // Takes over a reference that the caller already owns.
    void Attach(T* p)
    {
        Reset();
        m_p = p;
    }
    // Gives the held reference to the caller.
    T* Detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

    T* Get() const { return m_p; }
    operator T*() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    T* operator->() const
    {
        Check(m_p != nullptr, "p != nullptr");
        return m_p;
    }
    T** operator&()
    {
        Check(m_p == nullptr, "p == nullptr");
        return &m_p;
    }

    // Queries the held object for another interface.
    template <class U>
    HRESULT As(const GUID& iid, ComPtr<U>& out) const
    {
        Check(m_p != nullptr, "p != nullptr");
        out.Reset();
        return m_p->QueryInterface(iid, reinterpret_cast<void**>(&out.m_p));
    }

    void Swap(ComPtr& other) noexcept { std::swap(m_p, other.m_p); }

private:
    template <class U>
    friend class ComPtr;

    static void Check(bool condition, const char* text)
    {
        if (!condition)
        {
            std::fprintf(stderr, "ComPtr assertion failed: %s\n", text);
            std::abort();
        }
    }

    T* m_p = nullptr;
};
