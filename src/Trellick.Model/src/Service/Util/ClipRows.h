#pragma once

#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "comptr.h"

namespace Trellick::Model::Service {

// The Clip rows of a list read from the repository.
class ClipRows
{
public:
    // The clip at index; null when the list holds no clip record there.
    static ComPtr<Repository::IProxyClipData> At(Repository::IRepositoryDataList* pClips, int index);
};

} // namespace Trellick::Model::Service
