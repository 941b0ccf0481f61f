/*
 * Fetches one row of a repository list as a clip, giving null for a missing row or one without the
 * clip interface.
 */
#include "Service/Util/ClipRows.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

ComPtr<IProxyClipData> ClipRows::At(IRepositoryDataList* pClips, int index)
{
    ComPtr<IProxyClipData> clip;
    IRepositoryData* pData = pClips->GetAt(index);
    if (pData == nullptr || FAILED(ComPtr<IRepositoryData>(pData).As(IID_IProxyClipData, clip)))
        clip.Reset();
    return clip;
}

} // namespace Trellick::Model::Service
