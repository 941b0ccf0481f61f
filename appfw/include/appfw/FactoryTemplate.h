#pragma once

#include "appfw/IUnknown.h"

class Unknown;

typedef Unknown* (*CreateInstanceFunction)(IUnknown* pOuter, HRESULT* pHr);

// One row of a library's class table.
struct FactoryTemplate
{
    const char* m_name;
    const GUID* m_pClsid;
    CreateInstanceFunction m_pCreateInstance;
};

// Create function of a class-table row for a class constructed without arguments.
template <class T>
Unknown* CreateComponent(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    *pHr = S_OK;
    return new T();
}
