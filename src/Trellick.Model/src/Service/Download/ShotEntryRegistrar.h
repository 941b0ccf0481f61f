#pragma once

#include <string>

#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Service/Download/DownloadRun.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::SDK {
struct IShotEntryElement;
struct IClipEntryElement;
} // namespace Trellick::SDK

namespace Trellick::Model::Service {

// Writes the rows of one entry of the service's shot list: the shot, its
// metadata, its clips and its published state. Each returns S_OK when it
// wrote a row, S_FALSE when the row stood as it was, a failure (logged).
// Holds no state of its own: the repository, web service and settings are
// the manager's, read on the shot monitor thread. The run's stop ends the
// requests to the service under way.
class ShotEntryRegistrar
{
public:
    ShotEntryRegistrar(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                       const ZephrantWebServiceHolder& webService, const DownloadRun& run,
                       appfw::logging::LoggerHelper& log)
        : m_settings(settings), m_repository(repository), m_webService(webService), m_run(run), m_log(log)
    {
    }

    // The Shot row named name; a row registered before its creation date was
    // known (or force) is filled again from the entry.
    HRESULT RegisterShotEntry(Trellick::SDK::IShotEntryElement* pEntry, const std::string& name, bool force,
                              Trellick::Model::Repository::IProxyShotData** ppShot);
    HRESULT RegisterMetadata(Trellick::SDK::IShotEntryElement* pEntry, long long shotId, bool force,
                             Trellick::Model::Repository::IProxyMetadata** ppMetadata);
    HRESULT RegisterClipEntry(Trellick::SDK::IClipEntryElement* pEntry, long long shotId, int index, bool force,
                              Trellick::Model::Repository::IProxyClipData** ppClip);
    HRESULT UpdateShotPublishedState(Trellick::Model::Repository::IProxyShotData* pShot);

private:
    const ProxyDownloadSettings& m_settings;
    const ProxyRepositoryHolder& m_repository;
    const ZephrantWebServiceHolder& m_webService;
    const DownloadRun& m_run;
    appfw::logging::LoggerHelper& m_log;
};

} // namespace Trellick::Model::Service
