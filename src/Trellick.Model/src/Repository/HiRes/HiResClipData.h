/*
 * Binds IHiResClipData to its record type and interface id; EmptyRepositoryData supplies the
 * behaviour and HiResRepository creates the objects.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/IHiResClipData.h"

namespace Trellick::Model::Repository {

class HiResClipData : public EmptyRepositoryData<IHiResClipData>
{
public:
    HiResClipData() : EmptyRepositoryData("HiResClipData", RepositoryDataType::HiResClipData, IID_IHiResClipData) {}
};

} // namespace Trellick::Model::Repository
