/*
 * Gives the properties of a clip record named, typed accessors. The values sit in the
 * RepositoryData base under ProxyClipDataProperty ids; the constructor adds them and the accessor
 * lines refer to the same ids, so the two lists have to change together.
 */
#pragma once

#include "Repository/Base/RecordAccessors.h"
#include "Repository/Base/RepositoryData.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/ProxyClipDataProperty.h"

namespace Trellick::Model::Repository {

// Record of one row of table Clip: a clip of a shot.
class ProxyClipData : public RepositoryData, public IProxyClipData
{
public:
    // Adds all 13 properties that the accessors below name.
    ProxyClipData();

    DECLARE_REPOSITORY_DATA

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // The type named here has to match the starting value in the constructor. A
    // RepositoryDataPropertyT<long long>, for instance, copies eight bytes and refuses a smaller
    // buffer, so an int accessor would not fit it.
    RECORD_VALUE_PROPERTY(long long, ProxyClipDataProperty::Id, Id, SetId)
    RECORD_VALUE_PROPERTY(long long, ProxyClipDataProperty::ShotID, ShotID, SetShotID)
    RECORD_TEXT_PROPERTY(ProxyClipDataProperty::Name, Name, SetName)
    RECORD_VALUE_PROPERTY(int, ProxyClipDataProperty::Index, Index, SetIndex)
    RECORD_TEXT_PROPERTY(ProxyClipDataProperty::ClipName, ClipName, SetClipName)
    RECORD_TEXT_PROPERTY(ProxyClipDataProperty::GlobalClipID, GlobalClipID, SetGlobalClipID)
    RECORD_TEXT_PROPERTY(ProxyClipDataProperty::NextGlobalClipID, NextGlobalClipID, SetNextGlobalClipID)
    RECORD_VALUE_PROPERTY(long long, ProxyClipDataProperty::OffsetInShot, OffsetInShot, SetOffsetInShot)
    RECORD_VALUE_PROPERTY(long long, ProxyClipDataProperty::Duration, Duration, SetDuration)
    RECORD_STATUS_PROPERTY(ClipStatus, ProxyClipDataProperty::Status, ClipStatus::Downloaded, Status, SetStatus)
    RECORD_VALUE_PROPERTY(long long, ProxyClipDataProperty::ContentSize, ContentSize, SetContentSize)
    RECORD_VALUE_PROPERTY(long long, ProxyClipDataProperty::DownloadSize, DownloadSize, SetDownloadSize)
    RECORD_TEXT_PROPERTY(ProxyClipDataProperty::AssetPath, AssetPath, SetAssetPath)
};

} // namespace Trellick::Model::Repository
