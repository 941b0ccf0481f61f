#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IHiResMetadata = {0x7EEC500A, 0x06AF, 0x4B0F, {0xB4, 0xF9, 0x8A, 0xB6, 0xC9, 0x91, 0xD2, 0x79}};

// A record of the hi-res repository; it has no properties.
struct IHiResMetadata : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
