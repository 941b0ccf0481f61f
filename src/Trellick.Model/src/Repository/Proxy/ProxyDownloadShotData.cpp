/*
 * Gives a downloaded shot's record its properties and starting values, answers for its interface,
 * and takes the shot number out of a row's Name. The constructor adds one property for each
 * accessor in the header, under the same id. GetShotNumber does not use those properties directly:
 * it reads the row it is given through the interface, so it works on any implementation of
 * IProxyDownloadShotData.
 */
#include "Repository/Proxy/ProxyDownloadShotData.h"

#include "util/String.h"

namespace Trellick::Model::Repository {

// The identifiers run from 1 to the last one, which is also their number.
ProxyDownloadShotData::ProxyDownloadShotData()
    : RepositoryData("ProxyDownloadShotData", RepositoryDataType::ProxyDownloadShotData,
                     static_cast<size_t>(ProxyDownloadShotDataProperty::SuspendFlag))
{
    // Id, ShotID and Duration are 64-bit, hence 0LL; a plain 0 would be an int. SuspendFlag's id
    // doubles as the property count above, so a property placed after it must replace it there.
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Id), 0LL);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::ShotID), 0LL);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Name), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::UploadDate), std::string());
    // The creation time is held as a DateTimeOffset, while UploadDate just above is plain text.
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::CreateDateAndTime), DateTimeOffset{});
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Duration), 0LL);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::EditUnitVal), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::EditUnitScale), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::GlobalClipID), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::GlobalShotID), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Category), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Format), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::VideoCodec), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::VideoBitrate), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::FrameRateVal), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::FrameRateScale), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::FrameRatePerFrame), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::DropFrameFlag), false);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Width), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Height), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::AspectRatio), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::OnScreenTimecode), false);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::AudioCodec), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::AudioBitrate), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::SamplingRate), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Channels), 0);
    // The two status properties start from enumerators and not from 0, which keeps their enum
    // types.
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::Status), ShotStatus::None);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::TransStatus), TranscodeStatus::None);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::AssetPath), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::FileName), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::TranscodeFileName), std::string());
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::TranscodeType), 0);
    AddProperty(static_cast<int>(ProxyDownloadShotDataProperty::SuspendFlag), false);
}

HRESULT ProxyDownloadShotData::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // The cast yields the address of the interface part, which is what a caller will read the void
    // pointer as.
    if (iid == IID_IProxyDownloadShotData)
        return GetInterface(static_cast<IProxyDownloadShotData*>(this), ppOut);
    return RepositoryData::NonDelegatingQueryInterface(iid, ppOut);
}

std::string ProxyDownloadShotData::GetShotNumber(IProxyDownloadShotData* pRow)
{
    const char* name = pRow->Name();
    // A null Name is treated as empty text, since a std::string must not be built from null. The
    // row itself must not be null.
    const std::vector<std::string> pieces = util::String::split(name != nullptr ? name : "", "/");
    // The size test comes first because size() - 2 is unsigned and would wrap for fewer than two
    // pieces. "a/Shots/12" splits into three pieces and gives "12"; "Shots/12" has only two and
    // gives "", as does "a/Clips/12", whose last piece but one is not "Shots". The comparison is
    // case-sensitive.
    if (pieces.size() < 3 || pieces[pieces.size() - 2] != "Shots")
        return std::string();
    // The last piece is returned as it is, without a check that it consists of digits.
    return pieces.back();
}

} // namespace Trellick::Model::Repository
