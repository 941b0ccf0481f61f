/*
 * Declares a factory that joins Unknown's reference counting to IClassFactory, so that
 * DllGetClassObject can hand it out like any component.
 */
#pragma once

#include <atomic>

#include "appfw/FactoryTemplate.h"
#include "appfw/IClassFactory.h"
#include "appfw/Unknown.h"

// Class factory over one class-table row.
class ClassFactory : public Unknown, public IClassFactory
{
public:
    explicit ClassFactory(const FactoryTemplate* pTemplate);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;
    HRESULT CreateInstance(IUnknown* pOuter, const GUID& iid, void** ppOut) override;
    HRESULT LockServer(int lock) override;

    // Changed by LockServer on any factory, read by DllCanUnloadNow.
    static std::atomic<int> m_lockCount;

private:
    // Not owned; the row must outlive the factory.
    const FactoryTemplate* m_pTemplate;
};
