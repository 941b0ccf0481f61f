#pragma once

#include <cstddef>
#include <string>

#include "appfw/db/IQueryResult.h"

namespace Trellick::Model::Repository {

// Room for the texts of the proxy tables (at most 260 characters by their
// declarations); a longer one is read in two steps.
constexpr size_t kQueryTextRoom = 511;

// Reads a text column of a query result into text through get(buffer, size,
// pLength), one of the result's text getters: into kQueryTextRoom first, and
// when the getter answers E_OUTOFMEMORY again at the length it names. The
// getter writes the terminator into the string's own. Returns the getter's
// code; text is empty after a failure.
template <class TGet>
HRESULT ReadQueryText(TGet get, std::string& text)
{
    text.resize(kQueryTextRoom);
    int length = 0;
    HRESULT hr = get(&text[0], static_cast<int>(text.size()), &length);
    if (hr == E_OUTOFMEMORY)
    {
        hr = get(nullptr, 0, &length);
        if (SUCCEEDED(hr))
        {
            text.resize(static_cast<size_t>(length));
            hr = get(&text[0], length, &length);
        }
    }
    text.resize(SUCCEEDED(hr) ? static_cast<size_t>(length) : 0);
    return hr;
}

} // namespace Trellick::Model::Repository
