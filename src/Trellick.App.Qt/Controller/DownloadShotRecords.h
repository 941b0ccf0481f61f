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
// thousand statements for ten thousand shots. A row that cannot be read fails
// such a read as a whole; that kind is then read shot by shot as it is taken,
// so that the row fails its own shot only, as it did before. A shot's records
// are handed over once; those taken leave the memory as the walk goes on.
class DownloadShotRecords
{
public:
    using ClipList = std::vector<ComPtr<Model::Repository::IProxyClipData>>;

    explicit DownloadShotRecords(Model::Repository::IProxyRepository* pRepository) : m_pRepository(pRepository) {}

    // Reads the clips, and the metadata when withMetadata; fails only when
    // the downloaded shots cannot be listed.
    HRESULT Read(bool withMetadata);

    // The downloaded shots that may have clips, in the order of their rows.
    const std::vector<long long>& Shots() const { return m_shots; }
    // The shot's clips by index (none for a shot without clips or taken
    // already); not S_OK when they cannot be read.
    HRESULT TakeClips(long long shotId, ClipList& clips);
    // The shot's metadata, the first of its rows; S_FALSE and null when it
    // has none (or was taken), a failure's code when it cannot be read.
    HRESULT TakeMetadata(long long shotId, ComPtr<Model::Repository::IProxyMetadata>& pMetadata);

private:
    HRESULT ListDownloadedShots();

    Model::Repository::IProxyRepository* m_pRepository;
    bool m_isClipsByShot = false;
    bool m_isMetadataByShot = false;
    std::vector<long long> m_shots;
    std::unordered_map<long long, ClipList> m_clips;
    std::unordered_map<long long, ComPtr<Model::Repository::IProxyMetadata>> m_metadata;
};

} // namespace Trellick
