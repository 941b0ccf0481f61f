#pragma once

#include <string>
#include <vector>

#include "Record/ShotInfo.h"
#include "Record/ShotMetadata.h"
#include "Record/ShotMetadataUpdateInfo.h"
#include "Record/ShotStatus.h"
#include "appfw/logging/DateTime.h"
#include "appfw/logging/LogLevel.h"

namespace Trellick {

// The view updates that the controller calls, from any thread; the
// implementation carries each one to the GUI thread. Text pointers are valid
// only during the call. Before Initialize has built the window, updates have no
// effect.
class IViewController
{
public:
    // Creates and shows the main window (once); false makes the controller's Start fail.
    virtual bool Initialize() = 0;
    // Brings the start/stop control up to date with IsDownloadRunning.
    virtual void UpdateDownloadState() = 0;
    virtual void SetTotalShotCount(int count) = 0;
    // The download directory, whose volume's free and total space both lists show.
    virtual void SetDriveStoragePath(std::string path) = 0;
    virtual void ResetShotListPage() = 0;
    virtual void AddShot(const ShotInfo& shot) = 0;
    virtual void AddShot(const std::vector<ShotInfo>& shots) = 0;
    virtual void ClearShotList() = 0;
    virtual void NotifyShotListUpdateStart() = 0;
    virtual void NotifyShotListUpdateFinish(int result) = 0;
    virtual void SetShotStatus(int shotNumber, ShotStatus status) = 0;
    virtual void GetShotStatus(int shotNumber, ShotStatus& status) = 0;
    virtual void SetShotPublished(int shotNumber, bool published) = 0;
    // progress 0.0 to 1.0, speed in bytes per second, remainTime in seconds.
    virtual void SetShotDownloadProgress(int shotNumber, int totalClips, int downloadedClips, float progress,
                                         int speed, int remainTime) = 0;
    // Why the shot's clips do not come, in words, shown in place of its
    // progress figures; empty: the figures again.
    virtual void SetShotDownloadReason(int shotNumber, std::string text) = 0;
    virtual void UpdateShotMetadata(int shotNumber, const ShotMetadata& metadata) = 0;
    virtual void UpdateShotMetadata(int shotNumber, const ShotMetadataUpdateInfo& info) = 0;
    virtual void UpdateShotThumbnail(int shotNumber, const char* path) = 0;
    // true: the service has new shots and the list is worth refreshing.
    virtual void SetRefreshState(bool refresh) = 0;
    virtual void SetForceDLButtonEnable(bool enable) = 0;
    // The list becomes the view's (a caller that is done with its rows moves
    // them in: ten thousand rows are some 15 MB to copy).
    virtual void SetDownloadShotList(std::vector<ShotInfo> shots) = 0;
    virtual void ClearDownloadShotList() = 0;
    virtual void AddDownloadShot(const ShotInfo& shot) = 0;
    virtual void SetDownloadShotStatus(long long shotId, ShotStatus status, bool combined, bool transcoded) = 0;
    virtual void NotifyDownloadShotListUpdateStart() = 0;
    virtual void NotifyDownloadShotListUpdateFinish(int result) = 0;
    // source is the logger's name, content the message; posted without waiting.
    virtual void AddLog(appfw::logging::LogLevel level, const appfw::logging::DateTime& time, const char* source,
                        const char* content) = 0;
    // Shows the message that belongs to the code; other codes show nothing.
    virtual void SetPopupMessage(int hr) = 0;
    // Shows the message of hr, a tool's failure, with the tool's own words.
    virtual void SetToolFailureMessage(int hr, const std::string& toolMessage) = 0;
    virtual ~IViewController() = default;
};

} // namespace Trellick
