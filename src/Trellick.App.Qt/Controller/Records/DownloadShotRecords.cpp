/*
 * Matches what the repository reads to a fixed list of shot ids, using a map from id to list
 * index. Both reads try a single bulk call and turn to single shots only when it fails.
 * ReadClipPaths must run before AreClipFilesThere, which answers false until then.
 */
#include "Controller/Records/DownloadShotRecords.h"

#include "Controller/Records/RecordReceiver.h"
#include "Controller/Records/RepositoryRecords.h"

namespace Trellick {

using Model::Repository::IProxyClipData;
using Model::Repository::IProxyMetadata;
using Model::Repository::IRepositoryDataList;

DownloadShotRecords::DownloadShotRecords(Model::Repository::IProxyRepository* pRepository,
                                         std::vector<long long> shots)
    : m_pRepository(pRepository), m_shots(std::move(shots))
{
    m_indexOf.reserve(m_shots.size());
    // emplace keeps the first index of a repeated id: for the ids 5, 9, 5 the map gives 0 for 5.
    for (size_t index = 0; index < m_shots.size(); ++index)
        m_indexOf.emplace(m_shots[index], index);
}

void DownloadShotRecords::ReadMetadata(const MetadataTaker& take)
{
    // Shared by the bulk read and the fallback: if the bulk read fails after giving two of three
    // shots, only the third is read below.
    std::vector<bool> taken(m_shots.size(), false);
    RecordReceiver<IProxyMetadata> receiver(Model::Repository::IID_IProxyMetadata, [&](IProxyMetadata* pRecord) {
        const auto found = m_indexOf.find(pRecord->ShotID());
        if (found == m_indexOf.end() || taken[found->second])
            return;
        taken[found->second] = true;
        take(found->second, pRecord);
    });
    if (SUCCEEDED(m_pRepository->GetEachDownloadShotMetadata(&receiver)))
        return;
    for (size_t index = 0; index < m_shots.size(); ++index)
    {
        ComPtr<IProxyMetadata> pMetadata;
        if (!taken[index] && m_pRepository->GetMetadata(m_shots[index], &pMetadata) == S_OK && pMetadata)
            take(index, pMetadata);
    }
}

void DownloadShotRecords::ReadClipPaths()
{
    m_clipPaths = DownloadedClipPaths();
    // Unlike in ReadMetadata, a partial result is dropped: the shot at the break may have given
    // only some of its clips and would pass for complete.
    if (FAILED(m_pRepository->GetDownloadShotClipPaths(&m_clipPaths)))
    {
        // A shot whose clips cannot be read has none.
        m_clipPaths = DownloadedClipPaths();
        for (const long long shotId : m_shots)
        {
            ComPtr<IRepositoryDataList> pList;
            if (m_pRepository->GetClips(shotId, &pList) != S_OK || !pList)
                continue;
            for (int index = 0; index < pList->GetCount(); ++index)
            {
                ComPtr<IProxyClipData> pClip =
                    RecordAt<IProxyClipData>(pList, index, Model::Repository::IID_IProxyClipData);
                if (pClip)
                    m_clipPaths.OnClipPath(shotId, TextOf(pClip->AssetPath()).c_str());
            }
        }
    }
    // For the listed ids 40, 41, 42 and clips read for 42, then 40, this becomes 1, -1, 0. Shots
    // that are not listed are passed over.
    m_clipsAt.assign(m_shots.size(), -1);
    const std::vector<DownloadedClipPaths::Shot>& shots = m_clipPaths.Shots();
    for (size_t place = 0; place < shots.size(); ++place)
    {
        const auto found = m_indexOf.find(shots[place].shotId);
        if (found != m_indexOf.end())
            m_clipsAt[found->second] = static_cast<long long>(place);
    }
}

bool DownloadShotRecords::AreClipFilesThere(size_t index, const FolderProbe& downloads) const
{
    if (index >= m_clipsAt.size() || m_clipsAt[index] < 0)
        return false;
    const DownloadedClipPaths::Shot& shot = m_clipPaths.Shots()[static_cast<size_t>(m_clipsAt[index])];
    return shot.pathCount > 0 && !m_clipPaths.HasMissingFile(shot, downloads);
}

} // namespace Trellick
