/*
 * Answers interface queries for the collector and appends each shot handed over to its list.
 */
#include "Controller/ShotList/ShotEntryCollector.h"

namespace Trellick {

HRESULT ShotEntryCollector::QueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    // For an interface it lacks, the out pointer is nulled so that the caller keeps no stale
    // value.
    if (iid != IID_IUnknown && iid != SDK::IID_IShotEntryVisitor)
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    *ppOut = static_cast<SDK::IShotEntryVisitor*>(this);
    return S_OK;
}

HRESULT ShotEntryCollector::OnShotEntry(SDK::IShotEntryElement* pEntry)
{
    m_entries.emplace_back(pEntry);
    return S_OK;
}

} // namespace Trellick
