#include "Trellick/SDK/TrellickSDK.h"
#include "appfw/ModuleExports.h"

// The table's rows arrive with the web service and the clip serializer.
const FactoryTemplate g_templates[] = {
    {nullptr, nullptr, nullptr},
};

const int g_numOfTemplates = 0;

HRESULT TrellickSDK_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
