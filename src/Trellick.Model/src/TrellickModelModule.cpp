#include "Repository/DownloaderRepository.h"
#include "Repository/HiResRepository.h"
#include "Repository/ProxyRepository.h"
#include "Repository/SequenceRepository.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/ModuleExports.h"

using namespace Trellick::Model::Repository;

const FactoryTemplate g_templates[] = {
    {"Proxy Repository", &CLSID_ProxyRepository, CreateComponent<ProxyRepository>},
    {"Sequence Repository", &CLSID_SequenceRepository, CreateComponent<SequenceRepository>},
    {"HiRes Repository", &CLSID_HiResRepository, CreateComponent<HiResRepository>},
    {"Downloader Repository", &CLSID_DownloaderRepository, CreateComponent<DownloaderRepository>},
};

const int g_numOfTemplates = sizeof(g_templates) / sizeof(g_templates[0]);

HRESULT TrellickModel_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
