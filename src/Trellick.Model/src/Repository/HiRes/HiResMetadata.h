/*
 * Binds IHiResMetadata to its record type and interface id; EmptyRepositoryData supplies the
 * behaviour and HiResRepository creates the objects.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/IHiResMetadata.h"

namespace Trellick::Model::Repository {

class HiResMetadata : public EmptyRepositoryData<IHiResMetadata>
{
public:
    HiResMetadata() : EmptyRepositoryData("HiResMetadata", RepositoryDataType::HiResMetadata, IID_IHiResMetadata) {}
};

} // namespace Trellick::Model::Repository
