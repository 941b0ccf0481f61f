#pragma once

#include "appfw/ComTypes.h"

// The create function of libtrellick-sdk.
extern "C" AFW_EXPORT HRESULT TrellickSDK_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut);
