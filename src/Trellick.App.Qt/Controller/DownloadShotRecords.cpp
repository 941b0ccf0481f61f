/*
 * Loads clips and metadata into maps keyed by shot id, which the take methods then empty shot by
 * shot. Read has to run first, since it fills the maps and sets, for each kind on its own, the
 * flag that sends a take to the repository instead. Clips can thus come from the map while
 * metadata is queried per shot, or the other way round.
 */
#include "Controller/DownloadShotRecords.h"

#include "Controller/RepositoryRecords.h"

namespace Trellick {

using Model::Repository::IProxyClipData;
using Model::Repository::IProxyDownloadShotData;
using Model::Repository::IProxyMetadata;
using Model::Repository::IRepositoryDataList;

HRESULT DownloadShotRecords::Read(bool withMetadata)
{
    m_shots.clear();
    m_clips.clear();
    m_metadata.clear();
    ComPtr<IRepositoryDataList> pClips;
    m_isClipsByShot = FAILED(m_pRepository->GetDownloadShotClips(&pClips));
    // Without the clip list the ids have to come from the shot rows, so Shots may then include
    // shots that have no clips.
    if (m_isClipsByShot)
    {
        const HRESULT hr = ListDownloadedShots();
        if (FAILED(hr))
            return hr;
    }
    for (int index = 0; pClips && index < pClips->GetCount(); ++index)
    {
        ComPtr<IProxyClipData> pClip = RecordAt<IProxyClipData>(pClips, index, Model::Repository::IID_IProxyClipData);
        if (!pClip)
            continue;
        const long long shotId = pClip->ShotID();
        ClipList& clips = m_clips[shotId];
        // The first clip of a shot also lists the shot, so each id is entered once: clips of shots
        // 7, 7, 9 give the shots 7, 9.
        if (clips.empty())
            m_shots.push_back(shotId);
        clips.push_back(std::move(pClip));
    }
    pClips.Reset();
    if (!withMetadata)
        return S_OK;
    ComPtr<IRepositoryDataList> pMetadata;
    m_isMetadataByShot = FAILED(m_pRepository->GetDownloadShotMetadata(&pMetadata));
    for (int index = 0; pMetadata && index < pMetadata->GetCount(); ++index)
    {
        ComPtr<IProxyMetadata> pRecord =
            RecordAt<IProxyMetadata>(pMetadata, index, Model::Repository::IID_IProxyMetadata);
        // emplace leaves an existing entry alone, so the first row of a shot wins over later ones.
        if (pRecord)
            m_metadata.emplace(pRecord->ShotID(), std::move(pRecord));
    }
    return S_OK;
}

HRESULT DownloadShotRecords::ListDownloadedShots()
{
    ComPtr<IRepositoryDataList> pRows;
    const HRESULT hr = m_pRepository->GetDownloadShots(&pRows);
    if (FAILED(hr))
        return hr;
    for (int index = 0; pRows && index < pRows->GetCount(); ++index)
    {
        ComPtr<IProxyDownloadShotData> pRow =
            RecordAt<IProxyDownloadShotData>(pRows, index, Model::Repository::IID_IProxyDownloadShotData);
        if (pRow)
            m_shots.push_back(pRow->ShotID());
    }
    return S_OK;
}

HRESULT DownloadShotRecords::TakeClips(long long shotId, ClipList& clips)
{
    clips.clear();
    if (m_isClipsByShot)
    {
        ComPtr<IRepositoryDataList> pList;
        const HRESULT hr = m_pRepository->GetClips(shotId, &pList);
        // A success code other than S_OK, or a null list, becomes E_FAIL, so that unread clips are
        // not taken for a shot without clips.
        if (hr != S_OK || !pList)
            return FAILED(hr) ? hr : E_FAIL;
        for (int index = 0; index < pList->GetCount(); ++index)
        {
            ComPtr<IProxyClipData> pClip =
                RecordAt<IProxyClipData>(pList, index, Model::Repository::IID_IProxyClipData);
            if (pClip)
                clips.push_back(std::move(pClip));
        }
        return S_OK;
    }
    const auto found = m_clips.find(shotId);
    if (found != m_clips.end())
    {
        clips = std::move(found->second);
        m_clips.erase(found);
    }
    return S_OK;
}

HRESULT DownloadShotRecords::TakeMetadata(long long shotId, ComPtr<IProxyMetadata>& pMetadata)
{
    pMetadata.Reset();
    if (m_isMetadataByShot)
        return m_pRepository->GetMetadata(shotId, &pMetadata);
    const auto found = m_metadata.find(shotId);
    // After a complete read a missing entry means no metadata or already taken, which is no
    // failure.
    if (found == m_metadata.end())
        return S_FALSE;
    pMetadata = std::move(found->second);
    m_metadata.erase(found);
    return S_OK;
}

} // namespace Trellick
