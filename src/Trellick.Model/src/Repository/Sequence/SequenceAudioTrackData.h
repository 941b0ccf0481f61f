/*
 * Gives EmptyRepositoryData the interface, record type and interface identifier of an audio track;
 * the class adds no members beyond its constructor.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/ISequenceAudioTrackData.h"

namespace Trellick::Model::Repository {

class SequenceAudioTrackData : public EmptyRepositoryData<ISequenceAudioTrackData>
{
public:
    SequenceAudioTrackData() : EmptyRepositoryData("SequenceAudioTrackData", RepositoryDataType::SequenceAudioTrackData, IID_ISequenceAudioTrackData) {}
};

} // namespace Trellick::Model::Repository
