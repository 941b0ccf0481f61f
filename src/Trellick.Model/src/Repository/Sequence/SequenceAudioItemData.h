/*
 * Gives EmptyRepositoryData the interface, record type and interface identifier of an audio item;
 * the class adds no members beyond its constructor.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/ISequenceAudioItemData.h"

namespace Trellick::Model::Repository {

class SequenceAudioItemData : public EmptyRepositoryData<ISequenceAudioItemData>
{
public:
    SequenceAudioItemData() : EmptyRepositoryData("SequenceAudioItemData", RepositoryDataType::SequenceAudioItemData, IID_ISequenceAudioItemData) {}
};

} // namespace Trellick::Model::Repository
