#pragma once

#include "appfw/ComTypes.h"

// The model's code for an operation that the object's state does not allow
// (a repository without a database or without an open transaction).
constexpr HRESULT MODEL_E_INVALID_STATE = static_cast<HRESULT>(0xA1010101u);
