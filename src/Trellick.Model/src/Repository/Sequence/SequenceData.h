/*
 * Gives EmptyRepositoryData the interface, record type and interface identifier of a sequence; the
 * class adds no members beyond its constructor.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/ISequenceData.h"

namespace Trellick::Model::Repository {

class SequenceData : public EmptyRepositoryData<ISequenceData>
{
public:
    SequenceData() : EmptyRepositoryData("SequenceData", RepositoryDataType::SequenceData, IID_ISequenceData) {}
};

} // namespace Trellick::Model::Repository
