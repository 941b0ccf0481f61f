#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_ISequenceVideoTrackData = {0x30E8AC71, 0xB70A, 0x46B5, {0x90, 0x84, 0xB5, 0xA0, 0x37, 0x50, 0x81, 0x84}};

// A record of the sequence repository; it has no properties.
struct ISequenceVideoTrackData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
