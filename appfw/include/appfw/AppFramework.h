#pragma once

#include "appfw/ComTypes.h"

// The create function of libstratum-qt.
extern "C" AFW_EXPORT HRESULT AppFramework_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut);
