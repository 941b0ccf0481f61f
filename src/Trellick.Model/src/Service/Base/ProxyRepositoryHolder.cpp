/*
 * Keeps one counted reference to a proxy repository, swapping it in Set and letting go of it on
 * destruction.
 */
#include "Service/Base/ProxyRepositoryHolder.h"

namespace Trellick::Model::Service {

ProxyRepositoryHolder::~ProxyRepositoryHolder()
{
    Set(nullptr);
}

HRESULT ProxyRepositoryHolder::Set(Trellick::Model::Repository::IRepository* pRepository)
{
    if (m_pRepository != nullptr)
    {
        m_pRepository->Release();
        m_pRepository = nullptr;
    }
    if (pRepository == nullptr)
        return S_OK;
    void* pOut = nullptr;
    // A successful query hands over a counted reference, so no AddRef follows; the Release above
    // pairs with it.
    const HRESULT hr = pRepository->QueryInterface(Trellick::Model::Repository::IID_IProxyRepository, &pOut);
    if (SUCCEEDED(hr))
        m_pRepository = static_cast<Trellick::Model::Repository::IProxyRepository*>(pOut);
    return hr;
}

} // namespace Trellick::Model::Service
