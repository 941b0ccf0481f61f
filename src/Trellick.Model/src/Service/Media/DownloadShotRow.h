#pragma once

#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick::Model::Service {

// The read of a shot's DownloadShot row that the media services and their
// workers make before each step, with its failure logged on the caller's log.
class DownloadShotRow
{
public:
    // S_OK with row set; else the failure of the query, or MODEL_E_NOT_FOUND.
    static HRESULT Read(Trellick::Model::Repository::IProxyRepository* pRepository, long long shotId,
                        appfw::logging::LoggerHelper& log,
                        ComPtr<Trellick::Model::Repository::IProxyDownloadShotData>& row);
};

} // namespace Trellick::Model::Service
