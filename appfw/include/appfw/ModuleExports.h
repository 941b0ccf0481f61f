#pragma once

#include "appfw/FactoryTemplate.h"

// The entry set that every library exports over its own class table.
extern "C" {
AFW_EXPORT HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** ppOut);
AFW_EXPORT HRESULT DllCreateInstance(const GUID& clsid, const GUID& iid, void** ppOut);
AFW_EXPORT HRESULT DllCanUnloadNow();
AFW_EXPORT const char* DllGetModuleDirectory();
}

AFW_EXPORT void TraceLogSink_OnLoadLibrary();
AFW_EXPORT void TraceLogSink_OnUnloadLibrary();

// Each library defines its own table.
extern AFW_EXPORT const FactoryTemplate g_templates[];
extern AFW_EXPORT const int g_numOfTemplates;
