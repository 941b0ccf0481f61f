#pragma once

#include "Trellick/Model/Repository/IRepository.h"

namespace Trellick::Model::Repository {

inline constexpr GUID CLSID_SequenceRepository = {0x92EAD3CC, 0x9D61, 0x48C5, {0x8C, 0x3C, 0xBA, 0x06, 0x59, 0xEC, 0x1B, 0x0C}};
inline constexpr GUID IID_ISequenceRepository = {0x6689E43C, 0x9EDE, 0x4B51, {0x8F, 0x02, 0x6B, 0x5D, 0xC8, 0x9B, 0x16, 0x65}};

// A repository that creates the tables for sequences with their video and audio tracks and items, and requests.
struct ISequenceRepository : public IRepository
{
};

} // namespace Trellick::Model::Repository
