#pragma once

#include "Controller/ControlLoop/PendingValue.h"
#include "Controller/Files/DownloadedShotFiles.h"
#include "Controller/Services/DownloadState.h"
#include "Record/ShotInfo.h"
#include "Settings/AppSettings.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/io/IFileOperation.h"
#include "comptr.h"

namespace Trellick {

// A row of the status monitor from a shot of the service's feed and what the
// local side knows of it: the database's record, the files on disk, the
// download manager's waiting requests and the automatic download's dates.
class ShotInfoAssembly
{
public:
    ShotInfoAssembly(const ComPtr<SDK::IWebService>& pWebService,
                     const ComPtr<Model::Repository::IProxyRepository>& pRepository,
                     const ComPtr<appfw::io::IFileOperation>& pFileOperation, const DownloadState& downloads,
                     const PendingValue<AppSettings>& appSettings, const PendingValue<NetworkSettings>& networkSettings,
                     DownloadedShotFiles& files)
        : m_pWebService(pWebService), m_pRepository(pRepository), m_pFileOperation(pFileOperation),
          m_downloads(downloads), m_appSettings(appSettings), m_networkSettings(networkSettings), m_files(files)
    {
    }

    // One service list row from a feed entry.
    HRESULT GetShotInfo(SDK::IShotEntryElement* pEntry, ShotInfo& shot);
    // The shot number of a feed entry (its title as a decimal integer); -1
    // without an entry or a number.
    static int ParseShotNumber(SDK::IShotEntryElement* pEntry);

private:
    // Adds what the local side knows of the shot; MODEL_E_NOT_FOUND when the
    // database does not hold it.
    HRESULT GetShotStatusInfo(int shotNumber, ShotInfo& shot);
    // The place and location of the shot's first clip as the service holds them now.
    void ReadLocationFromService(int shotNumber, ShotMetadata& metadata);
    // Requested when a request for the shot waits for its registration.
    HRESULT ApplyWaitingRequest(int shotNumber, ShotInfo& shot);

    const ComPtr<SDK::IWebService>& m_pWebService;
    const ComPtr<Model::Repository::IProxyRepository>& m_pRepository;
    const ComPtr<appfw::io::IFileOperation>& m_pFileOperation;
    const DownloadState& m_downloads;
    const PendingValue<AppSettings>& m_appSettings;
    const PendingValue<NetworkSettings>& m_networkSettings;
    DownloadedShotFiles& m_files;
};

} // namespace Trellick
