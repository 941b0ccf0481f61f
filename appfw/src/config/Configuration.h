#pragma once

#include <map>
#include <string>
#include <vector>

#include "appfw/Unknown.h"
#include "appfw/config/IConfiguration.h"

namespace appfw::config {

// The typed configuration store. It takes no lock: callers that share it between
// threads serialise their access.
class Configuration : public Unknown, public IConfiguration
{
public:
    Configuration();
    ~Configuration() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetPropertyCount(int* pCount) override;
    HRESULT IsContains(const char* id) override;
    HRESULT GetProperty(const char* id, IConfigurationProperty** ppProperty) override;
    HRESULT AddProperty(const char* id, bool readOnly, bool encrypt, ValueType type,
                        IConfigurationProperty** ppProperty) override;
    HRESULT RemoveProperty(const char* id) override;
    HRESULT RemoveAllProperties() override;
    HRESULT GetPropertyEnumerator(IConfigurationPropertyEnumerator** ppEnumerator) override;

    // For the enumerators: the properties in the order they were added, and the
    // mark that a change of the property set clears and a new or reset enumerator sets.
    const std::vector<IConfigurationProperty*>& GetOrder() const { return m_order; }
    bool IsEnumerationValid() const { return m_valid; }
    void SetEnumerationValid() { m_valid = true; }

private:
    std::map<std::string, IConfigurationProperty*> m_index;
    std::vector<IConfigurationProperty*> m_order;
    bool m_valid = false;
};

} // namespace appfw::config
