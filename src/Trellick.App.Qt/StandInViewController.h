/*
 * Lets the application run against IViewController with nothing behind it but a bare window.
 * Initialize is the one override with an effect; the others return at once and keep none of their
 * arguments, so nothing sent here can be read back later.
 */
#pragma once

#include <memory>

#include "Controller/IViewController.h"

class QMainWindow;

// A plain main window in place of the views until they exist: it shows the
// application's title and drops every update.
class StandInViewController : public Trellick::IViewController
{
public:
    // Both are defined in the source file, because destroying the unique_ptr needs the complete
    // QMainWindow, which is only declared above.
    StandInViewController();
    ~StandInViewController() override;

    bool Initialize() override;
    void UpdateDownloadState() override {}
    void SetTotalShotCount(int) override {}
    void SetDriveStoragePath(std::string) override {}
    void ResetShotListPage() override {}
    void AddShot(const Trellick::ShotInfo&) override {}
    void AddShot(const std::vector<Trellick::ShotInfo>&) override {}
    void ClearShotList() override {}
    void NotifyShotListUpdateStart() override {}
    void NotifyShotListUpdateFinish(int) override {}
    void SetShotStatus(int, Trellick::ShotStatus) override {}
    // The status reference is left untouched, so the caller sees whatever value it put in
    // beforehand.
    void GetShotStatus(int, Trellick::ShotStatus&) override {}
    void SetShotPublished(int, bool) override {}
    void SetShotDownloadProgress(int, int, int, float, int, int) override {}
    void UpdateShotMetadata(int, const Trellick::ShotMetadata&) override {}
    void UpdateShotMetadata(int, const Trellick::ShotMetadataUpdateInfo&) override {}
    void UpdateShotThumbnail(int, const char*) override {}
    void SetRefreshState(bool) override {}
    void SetForceDLButtonEnable(bool) override {}
    void SetDownloadShotList(const std::vector<Trellick::ShotInfo>&) override {}
    void ClearDownloadShotList() override {}
    void AddDownloadShot(const Trellick::ShotInfo&) override {}
    void SetDownloadShotStatus(long long, Trellick::ShotStatus, bool, bool) override {}
    void NotifyDownloadShotListUpdateStart() override {}
    void NotifyDownloadShotListUpdateFinish(int) override {}
    void AddLog(appfw::logging::LogLevel, const appfw::logging::DateTime&, const char*, const char*) override {}
    void SetPopupMessage(int) override {}

private:
    // Null until Initialize; the window is destroyed with this object, which must happen while the
    // QApplication still exists.
    std::unique_ptr<QMainWindow> m_pWindow;
};
