/*
 * Contract for creating objects of a class at run time: CreateInstance returns the new object
 * through the interface that iid names.
 */
#pragma once

#include "appfw/IUnknown.h"

inline constexpr GUID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IClassFactory : public IUnknown
{
    virtual HRESULT CreateInstance(IUnknown* pOuter, const GUID& iid, void** ppOut) = 0;
    virtual HRESULT LockServer(int lock) = 0;
};
