#pragma once

#include <map>
#include <string>

#include "Trellick/SDK/IKeyValueCollection.h"
#include "appfw/Unknown.h"

namespace Trellick::SDK {

// Text pairs with unique keys, ordered by the unsigned bytes of the key. Any
// change invalidates the enumerators until one is reset or a new one is made.
class KeyValueCollection : public Unknown, public IKeyValueCollection
{
public:
    using Values = std::map<std::string, std::string>;

    KeyValueCollection();

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    int GetCount() override;
    HRESULT IsContains(const char* key) override;
    HRESULT GetValue(const char* key, const char** pValue) override;
    HRESULT Add(const char* key, const char* value) override;
    HRESULT Remove(const char* key) override;
    void RemoveAll() override;
    HRESULT Enumerate(IKeyValueEnumerator** ppEnumerator) override;

    // Used by the enumerators.
    const Values& GetValues() const { return m_values; }
    bool IsValid() const { return m_valid; }
    void SetValid() { m_valid = true; }

private:
    Values m_values;
    bool m_valid = true;
};

} // namespace Trellick::SDK
