#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IHiResMediaData = {0xC6E58DBE, 0x2107, 0x4C4E, {0xB5, 0xE9, 0x82, 0xDD, 0xD2, 0x54, 0xBD, 0xD4}};

// A record of the hi-res repository; it has no properties.
struct IHiResMediaData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
