#pragma once

#include <cstddef>

#include "appfw/Unknown.h"
#include "appfw/config/IConfigurationPropertyEnumerator.h"

namespace appfw::config {

class Configuration;

// Walks a store's properties in their order; it keeps the store alive and turns
// invalid when the store's property set changes.
class ConfigurationPropertyEnumerator : public Unknown, public IConfigurationPropertyEnumerator
{
public:
    explicit ConfigurationPropertyEnumerator(Configuration* pConfig);
    ~ConfigurationPropertyEnumerator() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT Next(int count, IConfigurationProperty** ppProperties, int* pFetched) override;
    HRESULT Skip(int count) override;
    HRESULT Reset() override;

private:
    Configuration* m_pConfig;
    size_t m_position = 0;
};

} // namespace appfw::config
