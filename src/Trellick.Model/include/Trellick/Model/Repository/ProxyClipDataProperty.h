#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// Property identifiers of IProxyClipData, in the column order of table Clip.
enum class ProxyClipDataProperty : int32_t
{
    Id = 1,
    ShotID = 2,
    Name = 3,
    Index = 4,
    ClipName = 5,
    GlobalClipID = 6,
    NextGlobalClipID = 7,
    OffsetInShot = 8,
    Duration = 9,
    Status = 10,
    ContentSize = 11,
    DownloadSize = 12,
    AssetPath = 13,
};

} // namespace Trellick::Model::Repository
