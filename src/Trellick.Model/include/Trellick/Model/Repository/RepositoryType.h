#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// The kind of a repository.
enum class RepositoryType : int32_t
{
    Proxy = 1,
    Sequence = 2,
    HiRes = 3,
    Downloader = 4,
};

} // namespace Trellick::Model::Repository
