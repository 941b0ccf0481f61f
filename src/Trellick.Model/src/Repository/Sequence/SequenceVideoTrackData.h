/*
 * Gives EmptyRepositoryData the interface, record type and interface identifier of a video track;
 * the class adds no members beyond its constructor.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/ISequenceVideoTrackData.h"

namespace Trellick::Model::Repository {

class SequenceVideoTrackData : public EmptyRepositoryData<ISequenceVideoTrackData>
{
public:
    SequenceVideoTrackData() : EmptyRepositoryData("SequenceVideoTrackData", RepositoryDataType::SequenceVideoTrackData, IID_ISequenceVideoTrackData) {}
};

} // namespace Trellick::Model::Repository
