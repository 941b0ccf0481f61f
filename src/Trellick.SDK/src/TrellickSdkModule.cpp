#include "Trellick/SDK/TrellickSDK.h"

#include "ClipMetadata/XmlClipSerializer.h"
#include "Trellick/SDK/IClipSerializer.h"
#include "appfw/ModuleExports.h"

using namespace Trellick::SDK;

const FactoryTemplate g_templates[] = {
    {"XML Clip Serializer", &CLSID_XmlClipSerializer, &XmlClipSerializer::CreateInstance},
};

const int g_numOfTemplates = sizeof(g_templates) / sizeof(g_templates[0]);

HRESULT TrellickSDK_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
