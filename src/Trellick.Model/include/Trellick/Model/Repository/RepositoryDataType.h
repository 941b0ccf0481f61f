#pragma once

#include <cstdint>

namespace Trellick::Model::Repository {

// The kind of a record; selects the class that a repository creates.
enum class RepositoryDataType : int32_t
{
    ProxyShotData = 1,
    ProxyMetadata = 2,
    ProxyClipData = 3,
    ProxyDownloadShotData = 4,
    SequenceData = 5,
    SequenceVideoTrackData = 6,
    SequenceVideoItemData = 7,
    SequenceAudioTrackData = 8,
    SequenceAudioItemData = 9,
    RequestData = 10,
    HiResMediaData = 11,
    HiResShotData = 12,
    HiResMetadata = 13,
    HiResClipData = 14,
    DownloadData = 15,
};

} // namespace Trellick::Model::Repository
