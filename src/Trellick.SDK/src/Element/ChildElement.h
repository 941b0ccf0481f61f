#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// How an owner's Create… answers for a null out pointer and an existing child.
enum class CreateRule
{
    Tree,      // null out: E_POINTER; existing child: S_FALSE
    Entry,     // null out allowed; existing child: S_FALSE
    ShotEntry, // null out: E_POINTER; existing child: S_OK
};

// A single sub-element that its owner makes on request and holds one reference to.
template <class TInterface>
class ChildElement
{
public:
    TInterface* Get() const { return m_p.Get(); }

    // Makes the child (a TClass whose parent is pOwner) when it is absent and
    // hands it out with a reference for the caller.
    template <class TClass>
    HRESULT Create(IDataElement* pOwner, TInterface** ppOut, CreateRule rule)
    {
        if (ppOut == nullptr && rule != CreateRule::Entry)
            return E_POINTER;
        const bool existed = static_cast<bool>(m_p);
        if (!existed)
            m_p = static_cast<TInterface*>(new TClass(pOwner));
        if (ppOut != nullptr)
        {
            *ppOut = m_p.Get();
            (*ppOut)->AddRef();
        }
        return existed && rule != CreateRule::ShotEntry ? S_FALSE : S_OK;
    }

    HRESULT Delete()
    {
        if (!m_p)
            return S_FALSE;
        m_p.Reset();
        return S_OK;
    }

private:
    ComPtr<TInterface> m_p;
};

} // namespace Trellick::SDK
