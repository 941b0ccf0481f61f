#include "appfw/AppFramework.h"
#include "appfw/ErrorInfo.h"
#include "appfw/ModuleExports.h"

const FactoryTemplate g_templates[] = {
    {"Error Information", &appfw::CLSID_ErrorInfo, CreateComponent<appfw::ErrorInfo>},
};

const int g_numOfTemplates = sizeof(g_templates) / sizeof(g_templates[0]);

HRESULT AppFramework_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
