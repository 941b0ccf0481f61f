/*
 * Gives EmptyRepositoryData the interface, record type and interface identifier of a video item;
 * the class adds no members beyond its constructor.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/ISequenceVideoItemData.h"

namespace Trellick::Model::Repository {

class SequenceVideoItemData : public EmptyRepositoryData<ISequenceVideoItemData>
{
public:
    SequenceVideoItemData() : EmptyRepositoryData("SequenceVideoItemData", RepositoryDataType::SequenceVideoItemData, IID_ISequenceVideoItemData) {}
};

} // namespace Trellick::Model::Repository
