#pragma once

#include "Trellick/Model/Repository/IProxyRepository.h"

namespace Trellick::Model::Service {

// The proxy repository that a service was given through IRepositorySetter.
// The service checks its own status and lock before it calls Set.
class ProxyRepositoryHolder
{
public:
    ProxyRepositoryHolder() = default;
    ~ProxyRepositoryHolder();

    ProxyRepositoryHolder(const ProxyRepositoryHolder&) = delete;
    ProxyRepositoryHolder& operator=(const ProxyRepositoryHolder&) = delete;

    // Drops the repository held and holds pRepository's proxy repository:
    // S_OK, or the failure of the query (nothing held then). Null holds nothing.
    HRESULT Set(Trellick::Model::Repository::IRepository* pRepository);

    // The proxy repository without a reference, or null.
    Trellick::Model::Repository::IProxyRepository* Get() const { return m_pRepository; }

private:
    Trellick::Model::Repository::IProxyRepository* m_pRepository = nullptr;
};

} // namespace Trellick::Model::Service
