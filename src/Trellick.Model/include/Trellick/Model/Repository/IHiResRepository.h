#pragma once

#include "Trellick/Model/Repository/IRepository.h"

namespace Trellick::Model::Repository {

inline constexpr GUID CLSID_HiResRepository = {0xBCEC7988, 0x216A, 0x47F7, {0xA4, 0x69, 0x1D, 0x0F, 0xF6, 0x5B, 0x8B, 0xB5}};
inline constexpr GUID IID_IHiResRepository = {0xFE9DA65E, 0x6FD8, 0x47D1, {0xB6, 0x40, 0x4D, 0xB4, 0x90, 0x18, 0x71, 0xCF}};

// A repository that creates the tables for hi-res media, shots, metadata and clips.
struct IHiResRepository : public IRepository
{
};

} // namespace Trellick::Model::Repository
