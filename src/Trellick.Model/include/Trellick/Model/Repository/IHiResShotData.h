#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IHiResShotData = {0x6C308258, 0x5BF2, 0x4C42, {0x80, 0xB5, 0x7F, 0x97, 0x3C, 0x63, 0xD0, 0x4D}};

// A record of the hi-res repository; it has no properties.
struct IHiResShotData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
