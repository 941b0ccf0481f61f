#pragma once

#include "appfw/ComTypes.h"

// The inner unknown of a component: its own identity and reference count.
struct INonDelegatingUnknown
{
    virtual HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) = 0;
    virtual ULONG NonDelegatingAddRef() = 0;
    virtual ULONG NonDelegatingRelease() = 0;
};
