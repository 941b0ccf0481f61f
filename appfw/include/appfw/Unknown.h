/*
 * Gives a component two sets of reference and query operations. The interface methods that
 * DECLARE_IUNKNOWN generates forward to the unknown returned by GetOwner, while the NonDelegating
 * methods act for the component itself. An aggregated component can thus share its outer object's
 * identity.
 */
#pragma once

#include <atomic>

#include "appfw/BaseObject.h"
#include "appfw/INonDelegatingUnknown.h"
#include "appfw/IUnknown.h"

// The reference-counted, aggregatable base of every component class.
class Unknown : public BaseObject, public INonDelegatingUnknown
{
public:
    Unknown(const char* name, IUnknown* pOuter);
    ~Unknown() override;

    // Derived classes such as ErrorInfo override this one to answer for their own interfaces;
    // QueryInterface only forwards to the owner.
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;
    ULONG NonDelegatingAddRef() override;
    ULONG NonDelegatingRelease() override;
    virtual HRESULT FinalConstruct();

    static HRESULT GetInterface(IUnknown* p, void** ppOut);
    static bool IsEqualObject(IUnknown* a, IUnknown* b);

protected:
    IUnknown* GetOwner() const { return m_pOuter; }

private:
    std::atomic<int32_t> m_refCount;
    // The forwarding methods dereference this pointer without a null test, so it must be set
    // before any interface call.
    IUnknown* m_pOuter;
};

// The one body of the three IUnknown operations: forward to the controlling unknown.
#define DECLARE_IUNKNOWN                                                                     \
    HRESULT QueryInterface(const GUID& iid, void** ppOut) override                           \
    {                                                                                        \
        return GetOwner()->QueryInterface(iid, ppOut);                                       \
    }                                                                                        \
    ULONG AddRef() override { return GetOwner()->AddRef(); }                                 \
    ULONG Release() override { return GetOwner()->Release(); }
