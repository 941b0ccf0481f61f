#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "Controller/IViewController.h"

// Counts the view updates that the controller tests look at and drops the rest.
class FakeViewController : public Trellick::IViewController
{
public:
    bool Initialize() override
    {
        ++m_initializeCalls;
        return m_initializeResult;
    }
    void UpdateDownloadState() override {}
    void SetTotalShotCount(int count) override
    {
        ++m_totalCountCalls;
        m_totalCount = count;
    }
    void SetDriveStoragePath(std::string path) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_drivePath = path;
        ++m_drivePathCalls;
    }
    void ResetShotListPage() override { ++m_resetPageCalls; }
    void AddShot(const Trellick::ShotInfo&) override {}
    void AddShot(const std::vector<Trellick::ShotInfo>&) override {}
    void ClearShotList() override { ++m_clearCalls; }
    void NotifyShotListUpdateStart() override {}
    void NotifyShotListUpdateFinish(int) override {}
    void SetShotStatus(int, Trellick::ShotStatus) override {}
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
    void AddLog(appfw::logging::LogLevel, const appfw::logging::DateTime&, const char* source,
                const char* content) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastLog = std::string(source) + ": " + content;
        ++m_logCalls;
    }
    void SetPopupMessage(int) override {}

    // Every view update that the status monitor's reset makes.
    int ResetCalls() const { return m_clearCalls + m_totalCountCalls + m_resetPageCalls; }
    std::string DrivePath()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_drivePath;
    }
    int DrivePathCalls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_drivePathCalls;
    }
    int LogCalls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_logCalls;
    }
    std::string LastLog()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastLog;
    }

    bool m_initializeResult = true;
    std::atomic<int> m_initializeCalls{0};
    std::atomic<int> m_clearCalls{0};
    std::atomic<int> m_totalCountCalls{0};
    std::atomic<int> m_totalCount{-1};
    std::atomic<int> m_resetPageCalls{0};

private:
    std::mutex m_mutex;
    std::string m_drivePath;
    int m_drivePathCalls = 0;
    std::string m_lastLog;
    int m_logCalls = 0;
};
