#pragma once

#include "appfw/ComTypes.h"

// The create function of libtrellick-model.
extern "C" AFW_EXPORT HRESULT TrellickModel_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut);
