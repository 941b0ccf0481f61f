#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IRequestData = {0x55BF3B5B, 0xC794, 0x4A08, {0xAA, 0x7C, 0x3F, 0x8A, 0x4B, 0x71, 0x41, 0xB8}};

// A record of the sequence repository; it has no properties.
struct IRequestData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
