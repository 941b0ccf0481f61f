/*
 * Takes the place of the GUI view and keeps what the controller told it, so a test can check the
 * calls afterwards. Simple counts are atomics, and the rest is recorded behind one mutex; small
 * updates of several kinds go as text into one shared list, which keeps their order relative to
 * each other. The getters go through Copy and return snapshots, so the test's thread can read
 * while the controller works. Hooks run after the record is made and after the mutex is released.
 */
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Controller/IViewController.h"

// Records the view updates that the controller makes, from any thread. A test
// may hold a thread inside an update with a hook (m_onAddShot and the others),
// as the real view holds it until the GUI thread has run the update.
class FakeViewController : public Trellick::IViewController
{
public:
    struct ShotStatusCall
    {
        int shotNumber;
        Trellick::ShotStatus status;
    };
    struct DownloadShotStatusCall
    {
        long long shotId;
        Trellick::ShotStatus status;
        bool combined;
        bool transcoded;
    };

    bool Initialize() override
    {
        ++m_initializeCalls;
        return m_initializeResult;
    }
    void UpdateDownloadState() override { ++m_downloadStateCalls; }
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
    void AddShot(const Trellick::ShotInfo& shot) override
    {
        {
            // The lock ends before the hook runs: a hook may block for long, and Shots() or
            // another update must still get through meanwhile. The row is already stored, so a
            // test that sees the hook entered also finds the row.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_shots.push_back(shot);
        }
        if (m_onAddShot)
            m_onAddShot(shot);
    }
    void AddShot(const std::vector<Trellick::ShotInfo>& shots) override
    {
        // Goes through the single-row overload, so the hook runs once for each row and an empty
        // list does nothing.
        for (const Trellick::ShotInfo& shot : shots)
            AddShot(shot);
    }
    void ClearShotList() override { ++m_clearCalls; }
    void NotifyShotListUpdateStart() override { ++m_updateStarts; }
    void NotifyShotListUpdateFinish(int result) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_updateResults.push_back(result);
        // Both lists get one entry per finish, so entries at the same index belong together. Rows
        // are counted since the last ClearRecords: 3 rows, a finish, 2 more rows and a finish give
        // 3 and 5.
        m_shotsAtFinish.push_back(m_shots.size());
    }
    void SetShotStatus(int shotNumber, Trellick::ShotStatus status) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_shotStatuses.push_back({shotNumber, status});
        }
        if (m_onSetShotStatus)
            m_onSetShotStatus(shotNumber, status);
    }
    // Answers what the test put into m_shown; leaves the status alone for others.
    void GetShotStatus(int shotNumber, Trellick::ShotStatus& status) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded even when the number isn't in m_shown. Looking up with find, not [], keeps a
        // query from inserting a default status that later queries would return.
        m_statusQueries.push_back(shotNumber);
        const auto found = m_shown.find(shotNumber);
        if (found != m_shown.end())
            status = found->second;
    }
    void SetShotPublished(int shotNumber, bool published) override
    {
        // The event text holds the arguments in order, parted by spaces: shot 7 with true becomes
        // "published 7 true".
        Record("published " + std::to_string(shotNumber) + (published ? " true" : " false"));
    }
    void SetShotDownloadProgress(int shotNumber, int totalClips, int downloadedClips, float, int speed,
                                 int remainTime) override
    {
        // The unnamed float is left out, so shot 7 with 4 clips, 2 of them downloaded, speed 100
        // and remaining time 30 gives "progress 7 4 2 100 30".
        Record("progress " + std::to_string(shotNumber) + " " + std::to_string(totalClips) + " " +
               std::to_string(downloadedClips) + " " + std::to_string(speed) + " " + std::to_string(remainTime));
    }
    void SetShotDownloadReason(int shotNumber, std::string text) override
    {
        Record("reason " + std::to_string(shotNumber) + " " + text);
    }
    // This overload leaves no event; the other one records the clip name only.
    void UpdateShotMetadata(int, const Trellick::ShotMetadata&) override {}
    void UpdateShotMetadata(int shotNumber, const Trellick::ShotMetadataUpdateInfo& info) override
    {
        Record("metadata " + std::to_string(shotNumber) + " " + info.UserClipName);
    }
    void UpdateShotThumbnail(int shotNumber, const char* path) override
    {
        Record("thumbnail " + std::to_string(shotNumber) + " " + path);
    }
    void SetRefreshState(bool refresh) override { Record(refresh ? "refresh true" : "refresh false"); }
    void SetForceDLButtonEnable(bool) override {}
    void SetDownloadShotList(std::vector<Trellick::ShotInfo> shots) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_downloadLists.push_back(std::move(shots));
    }
    void ClearDownloadShotList() override {}
    void AddDownloadShot(const Trellick::ShotInfo& shot) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_addedDownloadShots.push_back(shot);
        }
        if (m_onAddDownloadShot)
            m_onAddDownloadShot(shot);
    }
    void SetDownloadShotStatus(long long shotId, Trellick::ShotStatus status, bool combined, bool transcoded) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_downloadShotStatuses.push_back({shotId, status, combined, transcoded});
    }
    void NotifyDownloadShotListUpdateStart() override { ++m_downloadUpdateStarts; }
    void NotifyDownloadShotListUpdateFinish(int result) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_downloadUpdateResults.push_back(result);
    }
    void AddLog(appfw::logging::LogLevel, const appfw::logging::DateTime&, const char* source,
                const char* content) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastLog = std::string(source) + ": " + content;
        m_logs.push_back(m_lastLog);
        ++m_logCalls;
    }
    // Both kinds of message begin with popup and the code; the tool's text follows only in the
    // second, so 5 gives "popup 5" here.
    void SetPopupMessage(int hr) override { Record("popup " + std::to_string(hr)); }
    void SetToolFailureMessage(int hr, const std::string& toolMessage) override
    {
        Record("popup " + std::to_string(hr) + " " + toolMessage);
    }

    // Every view update that the status monitor's reset makes.
    int ResetCalls() const { return m_clearCalls + m_totalCountCalls + m_resetPageCalls; }

    // Takes the member by reference, which reads nothing yet, and copies the value only under the
    // lock. It must not be called while m_mutex is held, as the mutex isn't recursive.
    template <class T> T Copy(const T& member)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return member;
    }
    std::string DrivePath() { return Copy(m_drivePath); }
    int DrivePathCalls() { return Copy(m_drivePathCalls); }
    int LogCalls() { return Copy(m_logCalls); }
    std::string LastLog() { return Copy(m_lastLog); }
    std::vector<std::string> Logs() { return Copy(m_logs); }
    std::vector<Trellick::ShotInfo> Shots() { return Copy(m_shots); }
    std::vector<int> UpdateResults() { return Copy(m_updateResults); }
    // The number of rows added before each finish.
    std::vector<size_t> ShotsAtFinish() { return Copy(m_shotsAtFinish); }
    std::vector<ShotStatusCall> ShotStatuses() { return Copy(m_shotStatuses); }
    std::vector<int> StatusQueries() { return Copy(m_statusQueries); }
    std::vector<std::vector<Trellick::ShotInfo>> DownloadLists() { return Copy(m_downloadLists); }
    std::vector<Trellick::ShotInfo> AddedDownloadShots() { return Copy(m_addedDownloadShots); }
    std::vector<DownloadShotStatusCall> DownloadShotStatuses() { return Copy(m_downloadShotStatuses); }
    std::vector<int> DownloadUpdateResults() { return Copy(m_downloadUpdateResults); }
    std::vector<std::string> Events() { return Copy(m_events); }
    // Sets what GetShotStatus answers for a shot; a second call for the same number replaces the
    // first.
    void Show(int shotNumber, Trellick::ShotStatus status)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown[shotNumber] = status;
    }
    // Lets a test check one phase by itself. The statuses in m_shown, the logs, the drive path and
    // the atomic counters stay as they are, so compare those with a value taken before.
    void ClearRecords()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shots.clear();
        m_updateResults.clear();
        m_shotsAtFinish.clear();
        m_shotStatuses.clear();
        m_statusQueries.clear();
        m_downloadLists.clear();
        m_addedDownloadShots.clear();
        m_downloadShotStatuses.clear();
        m_downloadUpdateResults.clear();
        m_events.clear();
    }

    // Not atomic, so set it before another thread may call Initialize.
    bool m_initializeResult = true;
    std::atomic<int> m_initializeCalls{0};
    std::atomic<int> m_downloadStateCalls{0};
    std::atomic<int> m_clearCalls{0};
    std::atomic<int> m_totalCountCalls{0};
    // -1 tells a total that was never set from a total of 0.
    std::atomic<int> m_totalCount{-1};
    std::atomic<int> m_resetPageCalls{0};
    std::atomic<int> m_updateStarts{0};
    std::atomic<int> m_downloadUpdateStarts{0};
    // Set before the controller runs; called on the controller's thread.
    std::function<void(const Trellick::ShotInfo&)> m_onAddShot;
    // Called without m_mutex held, so a hook may itself use the getters.
    std::function<void(const Trellick::ShotInfo&)> m_onAddDownloadShot;
    std::function<void(int, Trellick::ShotStatus)> m_onSetShotStatus;

private:
    // Takes m_mutex itself, so no caller may hold it already.
    void Record(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }

    std::mutex m_mutex;
    std::string m_drivePath;
    int m_drivePathCalls = 0;
    std::string m_lastLog;
    std::vector<std::string> m_logs;
    int m_logCalls = 0;
    std::vector<Trellick::ShotInfo> m_shots;
    std::vector<int> m_updateResults;
    std::vector<size_t> m_shotsAtFinish;
    std::vector<ShotStatusCall> m_shotStatuses;
    std::vector<int> m_statusQueries;
    std::map<int, Trellick::ShotStatus> m_shown;
    std::vector<std::vector<Trellick::ShotInfo>> m_downloadLists;
    std::vector<Trellick::ShotInfo> m_addedDownloadShots;
    std::vector<DownloadShotStatusCall> m_downloadShotStatuses;
    std::vector<int> m_downloadUpdateResults;
    std::vector<std::string> m_events;
};
