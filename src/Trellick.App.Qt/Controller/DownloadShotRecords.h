#pragma once

#include <unordered_map>
#include <vector>

#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "comptr.h"

namespace Trellick {

// The clips (and the metadata) of every downloaded shot, each kind read in
// one statement and then found by the shot's id: a read per shot costs ten
// thousand statements for ten thousand shots. A shot's records are handed
// over once; those taken leave the memory as the walk goes on.
class DownloadShotRecords
{
public:
    using ClipList = std::vector<ComPtr<Model::Repository::IProxyClipData>>;

    // Reads the clips, and the metadata when withMetadata; the code of a read that failed.
    HRESULT Read(Model::Repository::IProxyRepository* pRepository, bool withMetadata);

    // The shots that have clips, in the order of the read.
    const std::vector<long long>& ShotsWithClips() const { return m_shots; }
    // The shot's clips by index (none for a shot without clips or taken already).
    ClipList TakeClips(long long shotId);
    // The shot's metadata, the first of its rows (null when it has none or was taken).
    ComPtr<Model::Repository::IProxyMetadata> TakeMetadata(long long shotId);

private:
    std::vector<long long> m_shots;
    std::unordered_map<long long, ClipList> m_clips;
    std::unordered_map<long long, ComPtr<Model::Repository::IProxyMetadata>> m_metadata;
};

} // namespace Trellick
