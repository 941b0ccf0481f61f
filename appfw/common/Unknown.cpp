/*
 * Implements reference counting and identity for components, standing alone or aggregated in an
 * outer object. m_pOuter is the outer unknown, or the object's own non-delegating one when there
 * is none, so one pointer serves both cases. The count starts at 0; a successful query for an
 * interface raises it, and the release that brings it back to 0 deletes the object.
 */
#include "appfw/Unknown.h"

// No reference is taken on the outer object: it holds the inner one, and a mutual reference would
// keep both alive.
Unknown::Unknown(const char* name, IUnknown* pOuter)
    : BaseObject(name), m_refCount(0),
      m_pOuter(pOuter != nullptr ? pOuter : reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this)))
{
}

Unknown::~Unknown() = default;

HRESULT Unknown::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    *ppOut = nullptr;
    if (iid == IID_IUnknown)
    {
        // The inner unknown has the same slot layout as IUnknown.
        *ppOut = static_cast<INonDelegatingUnknown*>(this);
        NonDelegatingAddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG Unknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(m_refCount.fetch_add(1) + 1);
}

ULONG Unknown::NonDelegatingRelease()
{
    // Kept in a local, as the members are gone after the delete.
    const int32_t count = m_refCount.fetch_sub(1) - 1;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

// ClassFactory::CreateInstance calls this before it takes a reference, so an override that pairs
// NonDelegatingAddRef with NonDelegatingRelease would take the count from 0 to 1 and back,
// deleting the object.
HRESULT Unknown::FinalConstruct()
{
    return S_OK;
}

HRESULT Unknown::GetInterface(IUnknown* p, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    *ppOut = p;
    p->AddRef();
    return S_OK;
}

bool Unknown::IsEqualObject(IUnknown* a, IUnknown* b)
{
    if (a == nullptr && b == nullptr)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    // Interface pointers to one object can differ, but under COM's identity rule a query for
    // IUnknown gives the same pointer each time.
    IUnknown* pA = nullptr;
    IUnknown* pB = nullptr;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pA));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pB));
    const bool same = pA == pB;
    if (pA != nullptr)
        pA->Release();
    if (pB != nullptr)
        pB->Release();
    return same;
}
