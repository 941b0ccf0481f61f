/*
 * Serves a library's classes through the COM entry points. DllGetClassObject finds the class in
 * g_templates and wraps its row in a ClassFactory; DllCreateInstance goes through such a factory
 * for a single object; DllCanUnloadNow answers from the lock and live-object counts that factories
 * and components keep.
 */
#include "appfw/ModuleExports.h"

#include <new>

#include "appfw/ClassFactory.h"

HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IClassFactory)
        return E_NOINTERFACE;
    for (int row = 0; row < g_numOfTemplates; ++row)
    {
        if (*g_templates[row].m_pClsid == clsid)
        {
            auto* pFactory = new (std::nothrow) ClassFactory(&g_templates[row]);
            if (pFactory == nullptr)
                return E_OUTOFMEMORY;
            // Cannot fail: iid was limited above to the two interfaces a factory has, so the new
            // factory always gets an owner.
            return pFactory->NonDelegatingQueryInterface(iid, ppOut);
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    IClassFactory* pFactory = nullptr;
    HRESULT hr = DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&pFactory));
    if (FAILED(hr))
        return hr;
    hr = pFactory->CreateInstance(nullptr, iid, ppOut);
    // The factory was made for this one call.
    pFactory->Release();
    return hr;
}

HRESULT DllCanUnloadNow()
{
    // A factory still held counts as a live object too.
    if (ClassFactory::m_lockCount.load() > 0 || BaseObject::m_activeObjects.load() != 0)
        return S_FALSE;
    return S_OK;
}

const char* DllGetModuleDirectory()
{
    static const char directory[] = "";
    return directory;
}

void TraceLogSink_OnLoadLibrary() {}

void TraceLogSink_OnUnloadLibrary() {}
