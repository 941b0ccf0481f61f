/*
 * Lists the classes the SDK can create, each row pairing a name and class id with a creation
 * function; TrellickSDK_CreateInstance hands its arguments unchanged to DllCreateInstance and
 * returns that result.
 */
#include "Trellick/SDK/TrellickSDK.h"

#include "ClipMetadata/XmlClipSerializer.h"
#include "Trellick/SDK/IClipSerializer.h"
#include "WebService/WebService.h"
#include "appfw/ModuleExports.h"

const FactoryTemplate g_templates[] = {
    {"Web Service", &Trellick::SDK::CLSID_WebService, Trellick::SDK::WebService::CreateInstance},
    {"XML Clip Serializer", &Trellick::SDK::CLSID_XmlClipSerializer, Trellick::SDK::XmlClipSerializer::CreateInstance},
};

const int g_numOfTemplates = sizeof(g_templates) / sizeof(g_templates[0]);

HRESULT TrellickSDK_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
