#pragma once

#include "appfw/ComTypes.h"

namespace appfw::db {

// Failures of the SQL drivers: 0xA0040100 plus the driver's error kind.
constexpr HRESULT AFW_DATABASE_E_CONNECTION = MAKE_AFW_DATABASE_E_HRESULT(0x0101);
constexpr HRESULT AFW_DATABASE_E_STATEMENT = MAKE_AFW_DATABASE_E_HRESULT(0x0102);
constexpr HRESULT AFW_DATABASE_E_TRANSACTION = MAKE_AFW_DATABASE_E_HRESULT(0x0103);
constexpr HRESULT AFW_DATABASE_E_UNKNOWN = MAKE_AFW_DATABASE_E_HRESULT(0x0104);
// A column value of a type that the requested type does not accept.
constexpr HRESULT AFW_DATABASE_E_TYPE_MISMATCH = MAKE_AFW_DATABASE_E_HRESULT(0x0105);

} // namespace appfw::db
