#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IHiResClipData = {0xA60A111D, 0x8AB5, 0x4087, {0x89, 0x54, 0x20, 0x73, 0x46, 0xCA, 0xFB, 0xC6}};

// A record of the hi-res repository; it has no properties.
struct IHiResClipData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
