/*
 * Reads and edits a shot's metadata through the web service. Both public calls first turn the shot
 * number into the numbers of its clips. The read then takes the first clip's record; the edit
 * checks text lengths, sends one filled record to the clips in turn, reads the first clip back,
 * and only then touches the view and the database. Service failures are logged and returned to the
 * caller, while database failures end in this class. The service, repository and settings are held
 * by reference, so their owner must outlive the editor.
 */
#include "Controller/Metadata/ShotMetadataEditor.h"

#include <vector>

#include "Controller/Records/RepositoryRecords.h"
#include "ModelUtil.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipMetadata.h"

namespace Trellick {

using Trellick::Model::Repository::IProxyMetadata;
using Trellick::Model::Repository::IProxyShotData;
using Trellick::Model::Repository::ProxyMetadataProperty;

namespace {

// The edit's byte limits (0: none), in the order of the fields.
bool IsWithinLimits(const ShotMetadataUpdateInfo& info)
{
    // The rows hold references into info, so no text is copied and the table is valid only during
    // this call. Latitude, longitude, altitude and the scene and take numbers are not measured
    // here.
    const struct
    {
        const std::string& text;
        size_t limit;
    } texts[] = {{info.UserClipName, 100}, {info.Creator, 30},  {info.Shooter, 30},    {info.Place, 100},
                 {info.ProgramName, 100},  {info.Reporter, 30}, {info.Purpose, 100}, {info.Target, 100}};
    for (const auto& text : texts)
    {
        // size() counts bytes, not characters: ten three-byte UTF-8 characters make exactly 30 and
        // pass as Creator, eleven make 33 and refuse the whole edit.
        if (text.text.size() > text.limit)
            return false;
    }
    return true;
}

} // namespace

HRESULT ShotMetadataEditor::GetClipNumbers(int shotNumber, std::vector<int>& clipNumbers)
{
    ComPtr<SDK::IDataElementList> pClips;
    const HRESULT hr = m_pWebService->GetClipList(nullptr, shotNumber, &pClips, nullptr);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to get clip entry list.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                  shotNumber);
        return hr;
    }
    // Cleared only once the service has answered, so a failed request leaves the caller's vector
    // as it was.
    clipNumbers.clear();
    // A null list counts as an empty one and ends in MODEL_E_NOT_FOUND below.
    for (int index = 0; pClips && index < pClips->GetElementCount(); ++index)
    {
        ComPtr<SDK::IClipEntryElement> pClip;
        SDK::IDataElement* pElement = pClips->GetElement(index);
        int clipNumber = 0;
        // The order of the tests matters, since pClip is set only by a successful QueryInterface.
        // The clip's number is parsed from its title; an element without a readable one is skipped
        // silently and does not fail the call.
        if (pElement != nullptr &&
            SUCCEEDED(pElement->QueryInterface(SDK::IID_IClipEntryElement, reinterpret_cast<void**>(&pClip))) &&
            Model::ModelUtil::ReadShotNumber(pClip->GetTitle(), clipNumber))
            clipNumbers.push_back(clipNumber);
    }
    // Both callers use front() without a check of their own, so S_OK must mean at least one
    // number.
    if (clipNumbers.empty())
    {
        LOG_ERROR(m_logger, "Clip entry list is empty. : ShotNumber=%d", shotNumber);
        return MODEL_E_NOT_FOUND;
    }
    return S_OK;
}

HRESULT ShotMetadataEditor::UpdateShotMetadata(int shotNumber, const ShotMetadataUpdateInfo& info)
{
    // Tested before the first request, so a text that is too long changes nothing on the service.
    if (!IsWithinLimits(info))
        return E_INVALIDARG;
    std::vector<int> clipNumbers;
    HRESULT hr = GetClipNumbers(shotNumber, clipNumbers);
    if (FAILED(hr))
        return hr;

    // One record is filled once and sent to all clips, which is what keeps the shot's clips alike.
    ComPtr<SDK::IClipMetadata> pRecord;
    hr = m_pWebService->CreateClipMetadata(&pRecord);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to create metadata.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                  shotNumber);
        return hr;
    }
    pRecord->SetUserClipName(info.UserClipName.c_str());
    pRecord->SetCreator(info.Creator.c_str());
    pRecord->SetShooter(info.Shooter.c_str());
    pRecord->SetPlaceName(info.Place.c_str());
    pRecord->SetLatitude(info.Latitude.c_str());
    pRecord->SetLongitude(info.Longitude.c_str());
    pRecord->SetAltitude(info.Altitude.c_str());
    pRecord->SetProgramName(info.ProgramName.c_str());
    pRecord->SetSceneNumber(info.SceneNum);
    pRecord->SetTakeNumber(info.TakeNum);
    pRecord->SetReporter(info.Reporter.c_str());
    pRecord->SetPurpose(info.Purpose.c_str());
    // The service's record calls this field Object, while the application and the database call it
    // Target; GetShotMetadata maps it back the same way.
    pRecord->SetObject(info.Target.c_str());

    // A failure at a later clip leaves the earlier ones changed.
    for (int clipNumber : clipNumbers)
    {
        // With clips 7, 8 and 9 and a failure at 8, clip 7 has the new values, 9 is not asked, and
        // the view and the database keep the old ones.
        hr = m_pWebService->SetClipMetadata(clipNumber, pRecord);
        if (FAILED(hr))
        {
            LOG_ERROR(m_logger, "Failed to update metadata.(0x%08X) : ShotNumber=%d, ClipNumber=%d",
                      static_cast<unsigned>(hr), shotNumber, clipNumber);
            return hr;
        }
    }
    // Only the result of this read counts: the record is not compared with info. A failure here is
    // returned although the clips have already been written, and the view and the database are
    // then not updated.
    ComPtr<SDK::IClipMetadata> pConfirmed;
    hr = m_pWebService->GetClipMetadata(clipNumbers.front(), &pConfirmed);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to get metadata.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                  shotNumber);
        return hr;
    }
    // The view gets the values that were sent, not those read back. The database comes last and
    // returns nothing, so the edit still succeeds when that update fails.
    m_pViewController->UpdateShotMetadata(shotNumber, info);
    UpdateMetadataInDatabase(shotNumber, info);
    return S_OK;
}

// Best effort: a failure only writes a warning, and a shot the database does
// not hold is left alone.
void ShotMetadataEditor::UpdateMetadataInDatabase(int shotNumber, const ShotMetadataUpdateInfo& info)
{
    // The database knows a shot by a name built from the service's URL and the shot number, not by
    // the number alone. The URL is the one in the settings at the time of this call.
    const std::string name = Model::Repository::RepositoryUtil::MakeProxyShotName(m_networkSettings.Get().URL.c_str(),
                                                                                  std::to_string(shotNumber).c_str());
    ComPtr<IProxyShotData> pShot;
    // Tested against S_OK, so another success code such as S_FALSE also ends here, without a
    // warning.
    if (m_pRepository->GetShot(name.c_str(), &pShot) != S_OK || !pShot)
        return;
    ComPtr<IProxyMetadata> pMetadata;
    HRESULT hr = m_pRepository->CreateRepositoryData(Model::Repository::RepositoryDataType::ProxyMetadata,
                                                             Model::Repository::IID_IProxyMetadata,
                                                             reinterpret_cast<void**>(&pMetadata));
    // If the record could not be created, hr falls through to the warning at the end.
    if (SUCCEEDED(hr))
    {
        pMetadata->SetUserClipName(info.UserClipName.c_str());
        pMetadata->SetCreator(info.Creator.c_str());
        pMetadata->SetShooter(info.Shooter.c_str());
        pMetadata->SetPlaceName(info.Place.c_str());
        pMetadata->SetLocationLatitude(info.Latitude.c_str());
        pMetadata->SetLocationLongitude(info.Longitude.c_str());
        pMetadata->SetLocationAltitude(info.Altitude.c_str());
        pMetadata->SetProgramName(info.ProgramName.c_str());
        pMetadata->SetSceneNumber(info.SceneNum);
        pMetadata->SetTakeNumber(info.TakeNum);
        pMetadata->SetReporter(info.Reporter.c_str());
        pMetadata->SetPurpose(info.Purpose.c_str());
        pMetadata->SetTarget(info.Target.c_str());
        // Lists the properties set above, one for one; a new field needs both its setter and its
        // entry here. The count passed below follows from the array's size.
        const ProxyMetadataProperty properties[] = {
            ProxyMetadataProperty::UserClipName,      ProxyMetadataProperty::Creator,
            ProxyMetadataProperty::Shooter,           ProxyMetadataProperty::PlaceName,
            ProxyMetadataProperty::LocationLatitude,  ProxyMetadataProperty::LocationLongitude,
            ProxyMetadataProperty::LocationAltitude,  ProxyMetadataProperty::ProgramName,
            ProxyMetadataProperty::SceneNumber,       ProxyMetadataProperty::TakeNumber,
            ProxyMetadataProperty::Reporter,          ProxyMetadataProperty::Purpose,
            ProxyMetadataProperty::Target};
        hr = m_pRepository->UpdateMetadata(pShot->Id(), pMetadata, properties,
                                                   static_cast<int>(sizeof(properties) / sizeof(properties[0])));
    }
    if (FAILED(hr))
        LOG_WARN(m_logger, "Failed to update metadata on database.(0x%08X) : ShotNumber=%d",
                 static_cast<unsigned>(hr), shotNumber);
}

// Fills just the fields that the service's record offers; others in metadata, such as CreateDate
// or Duration, keep what the caller had in them.
HRESULT ShotMetadataEditor::GetShotMetadata(int shotNumber, ShotMetadata& metadata)
{
    std::vector<int> clipNumbers;
    HRESULT hr = GetClipNumbers(shotNumber, clipNumbers);
    if (FAILED(hr))
        return hr;
    ComPtr<SDK::IClipMetadata> pRecord;
    hr = m_pWebService->GetClipMetadata(clipNumbers.front(), &pRecord);
    // Success with a null record is turned into E_POINTER, so that S_OK always means the fields
    // were read.
    if (FAILED(hr) || !pRecord)
    {
        hr = FAILED(hr) ? hr : E_POINTER;
        LOG_ERROR(m_logger, "Failed to get metadata.(0x%08X) : clipNo=%d", static_cast<unsigned>(hr),
                  clipNumbers.front());
        return hr;
    }
    // The getters' texts go through TextOf because a std::string must not be built from a null
    // pointer.
    metadata.UserClipName = TextOf(pRecord->GetUserClipName());
    metadata.Creator = TextOf(pRecord->GetCreator());
    metadata.Shooter = TextOf(pRecord->GetShooter());
    metadata.Place = TextOf(pRecord->GetPlaceName());
    metadata.Latitude = TextOf(pRecord->GetLatitude());
    metadata.Longitude = TextOf(pRecord->GetLongitude());
    metadata.Altitude = TextOf(pRecord->GetAltitude());
    metadata.ProgramName = TextOf(pRecord->GetProgramName());
    metadata.SceneNum = pRecord->GetSceneNumber();
    metadata.TakeNum = pRecord->GetTakeNumber();
    metadata.Reporter = TextOf(pRecord->GetReporter());
    metadata.Purpose = TextOf(pRecord->GetPurpose());
    metadata.Target = TextOf(pRecord->GetObject());
    return S_OK;
}

} // namespace Trellick
