/*
 * Creates objects through the create function of one table row and hands them out by interface. A
 * new object passes through creation, FinalConstruct and NonDelegatingQueryInterface in that
 * order, and a failure code from any of them ends in its deletion.
 */
#include "appfw/ClassFactory.h"

#include <new>

std::atomic<int> ClassFactory::m_lockCount{0};

ClassFactory::ClassFactory(const FactoryTemplate* pTemplate) : Unknown("ClassFactory", nullptr), m_pTemplate(pTemplate)
{
}

HRESULT ClassFactory::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IClassFactory)
        return GetInterface(static_cast<IClassFactory*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ClassFactory::CreateInstance(IUnknown* pOuter, const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    // An outer object must ask for IUnknown, since it needs the inner, non-delegating unknown to
    // control the lifetime.
    if (pOuter != nullptr && iid != IID_IUnknown)
        return E_NOINTERFACE;
    if (m_pTemplate->m_pCreateInstance == nullptr)
        return E_OUTOFMEMORY;

    HRESULT hr = S_OK;
    Unknown* pObject = nullptr;
    try
    {
        pObject = m_pTemplate->m_pCreateInstance(pOuter, &hr);
    }
    catch (const std::bad_alloc&)
    {
        // No exception leaves the factory: the object could not be allocated.
        return E_OUTOFMEMORY;
    }
    if (pObject == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    if (FAILED(hr))
    {
        // The factory has taken no reference yet, so the object is deleted directly instead of
        // being released.
        delete pObject;
        return hr;
    }
    // Another success code, such as S_FALSE, skips FinalConstruct.
    if (hr == S_OK)
    {
        hr = pObject->FinalConstruct();
        if (FAILED(hr))
        {
            delete pObject;
            return hr;
        }
    }
    // Success here takes the reference that the caller owns.
    hr = pObject->NonDelegatingQueryInterface(iid, ppOut);
    if (FAILED(hr))
        delete pObject;
    return hr;
}

HRESULT ClassFactory::LockServer(int lock)
{
    if (lock != 0)
        m_lockCount.fetch_add(1);
    else
        m_lockCount.fetch_sub(1);
    return S_OK;
}
