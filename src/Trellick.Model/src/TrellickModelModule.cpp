/*
 * Binds the model's repositories, managers and monitor to their class ids and to the functions
 * that make them. A request for a component comes in as a class id and an interface id and is
 * handed on to the module export layer; the table and its row count hold what there is to create.
 */
#include "Repository/Downloader/DownloaderRepository.h"
#include "Repository/HiRes/HiResRepository.h"
#include "Repository/Proxy/ProxyRepository.h"
#include "Repository/Sequence/SequenceRepository.h"
#include "Service/Media/ProxyCombineManager.h"
#include "Service/Download/ProxyDownloadManager.h"
#include "Service/Media/ProxyTranscodeManager.h"
#include "Service/Monitor/ProxyUpdateMonitor.h"
#include "Service/Upload/ProxyUploadManager.h"
#include "Service/Media/ThumbnailCreateManager.h"
#include "Service/Thumbnail/ThumbnailDownloadManager.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/ModuleExports.h"

using namespace Trellick::Model::Repository;
using namespace Trellick::Model::Service;

// Repositories are made by the CreateComponent template, while the managers and the monitor each
// bring their own CreateInstance. A new component needs its row here.
const FactoryTemplate g_templates[] = {
    {"Proxy Repository", &CLSID_ProxyRepository, CreateComponent<ProxyRepository>},
    {"Sequence Repository", &CLSID_SequenceRepository, CreateComponent<SequenceRepository>},
    {"HiRes Repository", &CLSID_HiResRepository, CreateComponent<HiResRepository>},
    {"Downloader Repository", &CLSID_DownloaderRepository, CreateComponent<DownloaderRepository>},
    {"Proxy Download Manager", &CLSID_ProxyDownloadManager, ProxyDownloadManager::CreateInstance},
    {"Proxy Combine Manager", &CLSID_ProxyCombineManager, ProxyCombineManager::CreateInstance},
    {"Proxy Transcode Manager", &CLSID_ProxyTranscodeManager, ProxyTranscodeManager::CreateInstance},
    {"Proxy Update Monitor", &CLSID_ProxyUpdateMonitor, ProxyUpdateMonitor::CreateInstance},
    {"Thumbnail Manager", &CLSID_ThumbnailDownloadManager, ThumbnailDownloadManager::CreateInstance},
    {"Proxy Upload Manager", &CLSID_ProxyUploadManager, ProxyUploadManager::CreateInstance},
    {"Thumbnail Create Manager", &CLSID_ThumbnailCreateManager, ThumbnailCreateManager::CreateInstance},
};

// Derived from the array, so it follows when a row is added or removed.
const int g_numOfTemplates = sizeof(g_templates) / sizeof(g_templates[0]);

// The HRESULT goes back to the caller unchanged.
HRESULT TrellickModel_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
