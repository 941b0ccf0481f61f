#pragma once

#include <string>

#include "KeyValue/KeyValueCollection.h"
#include "Trellick/SDK/IKeyValueEnumerator.h"
#include "appfw/Unknown.h"
#include "comptr.h"

namespace Trellick::SDK {

// Walks a KeyValueCollection in key order. The position is kept as the last
// key handed out, so a pair removed from the collection is never reached.
class KeyValueEnumerator : public Unknown, public IKeyValueEnumerator
{
public:
    explicit KeyValueEnumerator(KeyValueCollection* pCollection);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT Next(int count, const char** keys, const char** values, int* pFetched) override;
    HRESULT Skip(int count) override;
    void Reset() override;

private:
    KeyValueCollection::Values::const_iterator Position() const;
    void MovePast(KeyValueCollection::Values::const_iterator it);

    ComPtr<KeyValueCollection> m_pCollection;
    bool m_started = false;   // false: at the first pair
    std::string m_lastKey;    // the last key passed once started
};

} // namespace Trellick::SDK
