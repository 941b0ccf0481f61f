/*
 * Gives a clip record its full set of properties with their starting values, and answers for the
 * IProxyClipData interface. The properties are added once, in the constructor, under the ids that
 * the accessors in the header use.
 */
#include "Repository/Proxy/ProxyClipData.h"

namespace Trellick::Model::Repository {

// The identifiers run from 1 to the last one, which is also their number.
ProxyClipData::ProxyClipData()
    : RepositoryData("ProxyClipData", RepositoryDataType::ProxyClipData,
                     static_cast<size_t>(ProxyClipDataProperty::AssetPath))
{
    // The type of the starting value matters as much as the value: 0LL is a long long, 0 an int. A
    // property added behind AssetPath must also take its place in the count passed above.
    AddProperty(static_cast<int>(ProxyClipDataProperty::Id), 0LL);
    AddProperty(static_cast<int>(ProxyClipDataProperty::ShotID), 0LL);
    AddProperty(static_cast<int>(ProxyClipDataProperty::Name), std::string());
    AddProperty(static_cast<int>(ProxyClipDataProperty::Index), 0);
    AddProperty(static_cast<int>(ProxyClipDataProperty::ClipName), std::string());
    AddProperty(static_cast<int>(ProxyClipDataProperty::GlobalClipID), std::string());
    AddProperty(static_cast<int>(ProxyClipDataProperty::NextGlobalClipID), std::string());
    AddProperty(static_cast<int>(ProxyClipDataProperty::OffsetInShot), 0LL);
    AddProperty(static_cast<int>(ProxyClipDataProperty::Duration), 0LL);
    AddProperty(static_cast<int>(ProxyClipDataProperty::Status), ClipStatus::None);
    AddProperty(static_cast<int>(ProxyClipDataProperty::ContentSize), 0LL);
    AddProperty(static_cast<int>(ProxyClipDataProperty::DownloadSize), 0LL);
    AddProperty(static_cast<int>(ProxyClipDataProperty::AssetPath), std::string());
}

HRESULT ProxyClipData::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // Ids other than this one are left to RepositoryData.
    if (iid == IID_IProxyClipData)
        return GetInterface(static_cast<IProxyClipData*>(this), ppOut);
    return RepositoryData::NonDelegatingQueryInterface(iid, ppOut);
}

} // namespace Trellick::Model::Repository
