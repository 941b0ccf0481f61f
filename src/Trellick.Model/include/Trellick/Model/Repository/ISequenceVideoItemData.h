#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_ISequenceVideoItemData = {0xE8CB962D, 0x5807, 0x48AE, {0x93, 0xF5, 0x44, 0x35, 0x12, 0xD7, 0x53, 0xC6}};

// A record of the sequence repository; it has no properties.
struct ISequenceVideoItemData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
