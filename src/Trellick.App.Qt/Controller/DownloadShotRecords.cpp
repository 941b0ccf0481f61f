#include "Controller/DownloadShotRecords.h"

#include "Controller/RepositoryRecords.h"

namespace Trellick {

using Model::Repository::IProxyClipData;
using Model::Repository::IProxyMetadata;
using Model::Repository::IRepositoryDataList;

HRESULT DownloadShotRecords::Read(Model::Repository::IProxyRepository* pRepository, bool withMetadata)
{
    m_shots.clear();
    m_clips.clear();
    m_metadata.clear();
    ComPtr<IRepositoryDataList> pClips;
    HRESULT hr = pRepository->GetDownloadShotClips(&pClips);
    if (FAILED(hr))
        return hr;
    for (int index = 0; pClips && index < pClips->GetCount(); ++index)
    {
        ComPtr<IProxyClipData> pClip = RecordAt<IProxyClipData>(pClips, index, Model::Repository::IID_IProxyClipData);
        if (!pClip)
            continue;
        const long long shotId = pClip->ShotID();
        ClipList& clips = m_clips[shotId];
        if (clips.empty())
            m_shots.push_back(shotId);
        clips.push_back(std::move(pClip));
    }
    if (!withMetadata)
        return S_OK;
    pClips.Reset();
    ComPtr<IRepositoryDataList> pMetadata;
    hr = pRepository->GetDownloadShotMetadata(&pMetadata);
    if (FAILED(hr))
        return hr;
    for (int index = 0; pMetadata && index < pMetadata->GetCount(); ++index)
    {
        ComPtr<IProxyMetadata> pRecord =
            RecordAt<IProxyMetadata>(pMetadata, index, Model::Repository::IID_IProxyMetadata);
        if (pRecord)
            m_metadata.emplace(pRecord->ShotID(), std::move(pRecord));
    }
    return S_OK;
}

DownloadShotRecords::ClipList DownloadShotRecords::TakeClips(long long shotId)
{
    const auto found = m_clips.find(shotId);
    if (found == m_clips.end())
        return ClipList();
    ClipList clips = std::move(found->second);
    m_clips.erase(found);
    return clips;
}

ComPtr<IProxyMetadata> DownloadShotRecords::TakeMetadata(long long shotId)
{
    const auto found = m_metadata.find(shotId);
    if (found == m_metadata.end())
        return ComPtr<IProxyMetadata>();
    ComPtr<IProxyMetadata> pRecord = std::move(found->second);
    m_metadata.erase(found);
    return pRecord;
}

} // namespace Trellick
