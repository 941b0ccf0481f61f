/*
 * Binds IHiResShotData to its record type and interface id; EmptyRepositoryData supplies the
 * behaviour and HiResRepository creates the objects.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/IHiResShotData.h"

namespace Trellick::Model::Repository {

class HiResShotData : public EmptyRepositoryData<IHiResShotData>
{
public:
    HiResShotData() : EmptyRepositoryData("HiResShotData", RepositoryDataType::HiResShotData, IID_IHiResShotData) {}
};

} // namespace Trellick::Model::Repository
