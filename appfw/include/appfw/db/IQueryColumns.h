#pragma once

#include "appfw/IUnknown.h"

namespace appfw::db {

inline constexpr GUID IID_IQueryColumns = {0xBBC83530, 0x27F9, 0x4F90,
                                           {0x9E, 0x80, 0xAF, 0x70, 0xB2, 0x25, 0x01, 0x32}};

// The columns of a query result by name, answered by the framework's query
// results beside IQueryResult: a reader of many rows looks each column up
// once and then reads it by index.
struct IQueryColumns : public IUnknown
{
    // The index of the named column (names compare without case, as in
    // GetValue by name). A null or empty name gives E_INVALIDARG, a null out
    // pointer E_POINTER; a name that the result does not have gives the code
    // that GetValue by that name gives, with the index set to -1.
    virtual HRESULT GetColumnIndex(const char* name, int* pColumn) = 0;
};

} // namespace appfw::db
