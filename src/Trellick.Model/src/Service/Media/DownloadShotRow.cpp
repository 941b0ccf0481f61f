/*
 * Queries one DownloadShot row and turns every way of not getting it into a failure code, so a
 * caller that sees S_OK can use row without testing it.
 */
#include "Service/Media/DownloadShotRow.h"

#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

HRESULT DownloadShotRow::Read(IProxyRepository* pRepository, long long shotId, appfw::logging::LoggerHelper& log,
                              ComPtr<IProxyDownloadShotData>& row)
{
    row.Reset();
    const HRESULT hr = pRepository->GetDownloadShot(shotId, &row);
    if (FAILED(hr))
    {
        LOG_ERROR(log, "Failed to query downlod shot.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
        return hr;
    }
    // A query that succeeds without handing out a row counts as not found.
    if (!row)
    {
        LOG_ERROR(log, "Not found downlod shot. : ShotID=%lld", shotId);
        return MODEL_E_NOT_FOUND;
    }
    return S_OK;
}

} // namespace Trellick::Model::Service
