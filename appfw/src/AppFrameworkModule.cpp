#include "appfw/AppFramework.h"
#include "appfw/ErrorInfo.h"
#include "appfw/ModuleExports.h"
#include "appfw/net/IHttpClient.h"
#include "net/QtHttpClient.h"

const FactoryTemplate g_templates[] = {
    {"Error Information", &appfw::CLSID_ErrorInfo, CreateComponent<appfw::ErrorInfo>},
    {"Qt HTTP Client", &appfw::net::CLSID_QtHttpClient, appfw::net::QtHttpClient::CreateInstance},
};

const int g_numOfTemplates = sizeof(g_templates) / sizeof(g_templates[0]);

HRESULT AppFramework_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
