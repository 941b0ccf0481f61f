#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_ISequenceData = {0x77F8B64C, 0x7928, 0x4187, {0x97, 0x81, 0x68, 0x68, 0x62, 0x71, 0xE2, 0xD7}};

// A record of the sequence repository; it has no properties.
struct ISequenceData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
