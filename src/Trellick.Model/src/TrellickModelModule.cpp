#include "Trellick/Model/TrellickModel.h"
#include "appfw/ModuleExports.h"

// The table's rows arrive with the repositories and the services.
const FactoryTemplate g_templates[] = {
    {nullptr, nullptr, nullptr},
};

const int g_numOfTemplates = 0;

HRESULT TrellickModel_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
