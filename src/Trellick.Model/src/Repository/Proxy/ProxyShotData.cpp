/*
 * Sets up the record for one row of table Shot and answers queries for its interface. The
 * constructor gives each property an id and a start value, which the accessors in the header and
 * ProxyRowReader then work on by id. The ids must therefore equal the column ids in
 * ProxyTable::Shot.
 */
#include "Repository/Proxy/ProxyShotData.h"

namespace Trellick::Model::Repository {

ProxyShotData::ProxyShotData() : RepositoryData("ProxyShotData", RepositoryDataType::ProxyShotData)
{
    // The type of the start value matters as much as the value: 0LL is a long long, like the Id
    // accessor and the eight bytes that ProxyRowReader sets for an Integer64 column. A plain 0
    // would be an int.
    AddProperty(static_cast<int>(ProxyShotDataProperty::Id), 0LL);
    AddProperty(static_cast<int>(ProxyShotDataProperty::Name), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::CreateDateAndTime), DateTimeOffset{});
    AddProperty(static_cast<int>(ProxyShotDataProperty::Duration), 0LL);
    // Flags are bool in the record, though ProxyRowReader reads them from the database as numbers.
    AddProperty(static_cast<int>(ProxyShotDataProperty::Published), false);
    AddProperty(static_cast<int>(ProxyShotDataProperty::EditUnitVal), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::EditUnitScale), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::GlobalClipID), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::GlobalShotID), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::Category), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::Format), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::VideoCodec), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::VideoBitrate), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::FrameRateVal), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::FrameRateScale), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::FrameRatePerFrame), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::DropFrameFlag), false);
    AddProperty(static_cast<int>(ProxyShotDataProperty::Width), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::Height), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::AspectRatio), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::OnScreenTimecode), false);
    AddProperty(static_cast<int>(ProxyShotDataProperty::AudioCodec), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::AudioBitrate), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::SamplingRate), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::Channels), 0);
    AddProperty(static_cast<int>(ProxyShotDataProperty::Status), ShotStatus::None);
    AddProperty(static_cast<int>(ProxyShotDataProperty::AssetPath), std::string());
    AddProperty(static_cast<int>(ProxyShotDataProperty::SuspendFlag), false);
}

HRESULT ProxyShotData::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // With two base classes, the cast picks the part of the object that callers of IProxyShotData
    // expect; other ids are left to the base class.
    if (iid == IID_IProxyShotData)
        return GetInterface(static_cast<IProxyShotData*>(this), ppOut);
    return RepositoryData::NonDelegatingQueryInterface(iid, ppOut);
}

} // namespace Trellick::Model::Repository
