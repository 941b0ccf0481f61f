#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_ISequenceAudioTrackData = {0x9818FF76, 0x7CA4, 0x4195, {0x97, 0xF4, 0xC1, 0x69, 0x7A, 0x30, 0xEB, 0x56}};

// A record of the sequence repository; it has no properties.
struct ISequenceAudioTrackData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
