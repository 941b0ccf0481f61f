#pragma once

#include <string>
#include <vector>

#include "Record/ShotFilterSettings.h"
#include "Record/ShotInfo.h"
#include "Record/ShotMetadata.h"
#include "Record/ShotMetadataUpdateInfo.h"
#include "Record/TranscodeType.h"
#include "Settings/AppControllerSettings.h"
#include "Settings/AppSettings.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/Model/Repository/DateTimeOffset.h"
#include "appfw/ComTypes.h"

namespace Trellick {

// The controller's operations that the window, the panels and the application
// object call. A shot number is the cloud service's number of a shot; a shot ID
// is the Id of its database row. Operations that change settings or delete data
// refuse with MODEL_E_INVALID_STATE while the download manager is not stopped.
class IAppController
{
public:
    // Refused while downloading.
    virtual HRESULT SetAppSettings(const AppSettings& settings) = 0;
    // Refused while downloading.
    virtual HRESULT SetNetworkSettings(const NetworkSettings& settings) = 0;
    // loginOnly false hands the network settings to the web service first and
    // resets the status monitor after the login.
    virtual HRESULT Login(bool loginOnly) = 0;
    // E_INVALIDARG for an empty directory, E_FAIL when the view cannot be initialized.
    virtual HRESULT Start(const AppControllerSettings& settings) = 0;
    // false while anything is still stopping: the caller calls again.
    virtual bool Stop(int timeoutMs) = 0;
    virtual void UpdateShotList(const ShotFilterSettings& filter) = 0;
    virtual bool IsShotListUpdating() = 0;
    virtual void UpdateDownloadShotList(const ShotFilterSettings& filter) = 0;
    // S_FALSE when already running.
    virtual HRESULT StartDownloadManager() = 0;
    // S_OK stopped now, S_FALSE already stopped, MODEL_E_TIMEOUT still stopping.
    // A stop loop asks again on MODEL_E_TIMEOUT only: a second queued stop
    // answers S_FALSE, and a failure answers its code.
    virtual HRESULT StopDownloadManager(int timeoutMs) = 0;
    virtual bool IsDownloadRunning() = 0;
    // resume false downloads the shot again from the start.
    virtual HRESULT DownloadShot(int shotNumber, bool resume) = 0;
    virtual HRESULT SuspendShotDownload(int shotNumber) = 0;
    virtual HRESULT StartProxyCombineManager() = 0;
    virtual HRESULT StopProxyCombineManager(int timeoutMs) = 0;
    virtual bool IsCombineRunning() = 0;
    virtual HRESULT CombineShot(long long shotId, bool skipAutoTranscode) = 0;
    virtual HRESULT StartProxyTranscodeManager() = 0;
    virtual HRESULT StopProxyTranscodeManager(int timeoutMs) = 0;
    virtual bool IsTranscodeRunning() = 0;
    // S_FALSE for a type outside HLS, MP4 and MXF.
    virtual HRESULT TranscodeShot(long long shotId, TranscodeType type) = 0;
    // Null bounds are open; both null delete everything.
    virtual HRESULT DeleteShotData(const Trellick::Model::DateTimeOffset* pFrom,
                                   const Trellick::Model::DateTimeOffset* pTo) = 0;
    virtual HRESULT DeleteDownloadedShotData(std::vector<ShotInfo> shots) = 0;
    virtual HRESULT DeleteWorkDirectory() = 0;
    // The final Stop then deletes the database file and the data directories.
    virtual HRESULT RequestDeleteDataFilesWhenStop() = 0;
    virtual HRESULT UpdateShotMetadata(int shotNumber, const ShotMetadataUpdateInfo& info) = 0;
    virtual HRESULT GetShotMetadata(int shotNumber, ShotMetadata& metadata) = 0;
    virtual HRESULT GetDownloadedClipFiles(int shotNumber, std::vector<std::string>& files) = 0;
    virtual HRESULT GetDownloadedDirPath(int shotNumber, std::string& path) = 0;
    virtual HRESULT GetCombinedDirPath(int shotId, std::string& path) = 0;
    virtual HRESULT GetCombinedShotPath(int shotId, std::string& path) = 0;
    virtual HRESULT GetTranscodedDirPath(int shotId, std::string& path) = 0;
    virtual HRESULT GetTranscodedShotPath(int shotId, std::string& path) = 0;
    virtual HRESULT GetLogFolder(std::string& path) = 0;
    virtual ~IAppController() = default;
};

} // namespace Trellick
