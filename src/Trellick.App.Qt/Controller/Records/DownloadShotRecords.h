#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Controller/Files/FolderProbe.h"
#include "Controller/Records/DownloadedClipPaths.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"
#include "Trellick/Model/Repository/IProxyRepository.h"

namespace Trellick {

// The metadata and the clip locations of the downloaded shots, each kind read
// in one statement (a read per shot costs ten thousand statements for ten
// thousand shots), a record at a time: no record outlives its row. A row that
// cannot be read fails such a read; the shots it did not give are then read
// shot by shot, so that the row fails its own shot only, as it did before.
class DownloadShotRecords
{
public:
    // The shot's metadata with the shot's index in the list.
    using MetadataTaker = std::function<void(size_t index, Model::Repository::IProxyMetadata* pMetadata)>;

    // shots: the ids of the listed downloaded shots, in the list's order.
    DownloadShotRecords(Model::Repository::IProxyRepository* pRepository, std::vector<long long> shots);

    // Hands over the first metadata row of each listed shot that has one
    // (once a shot).
    void ReadMetadata(const MetadataTaker& take);
    // Reads the clip locations of the listed shots.
    void ReadClipPaths();
    // Whether the shot at the index has clips and all their files are in the
    // download folder (false when its clips could not be read).
    bool AreClipFilesThere(size_t index, const FolderProbe& downloads) const;

private:
    Model::Repository::IProxyRepository* m_pRepository;
    std::vector<long long> m_shots;
    std::unordered_map<long long, size_t> m_indexOf;
    DownloadedClipPaths m_clipPaths;
    // The shot's place in m_clipPaths.Shots() by the shot's index; -1: no clips.
    std::vector<long long> m_clipsAt;
};

} // namespace Trellick
