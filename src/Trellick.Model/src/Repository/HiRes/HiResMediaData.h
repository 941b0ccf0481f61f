/*
 * Binds IHiResMediaData to its record type and interface id; EmptyRepositoryData supplies the
 * behaviour and HiResRepository creates the objects.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/IHiResMediaData.h"

namespace Trellick::Model::Repository {

class HiResMediaData : public EmptyRepositoryData<IHiResMediaData>
{
public:
    HiResMediaData() : EmptyRepositoryData("HiResMediaData", RepositoryDataType::HiResMediaData, IID_IHiResMediaData) {}
};

} // namespace Trellick::Model::Repository
