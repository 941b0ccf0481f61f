#pragma once

#include <QGenericArgument>

#include "Controller/IViewController.h"
#include "View/PanelType.h"

class MainWindow;
class PanelBase;
class QObject;

// The views' side of the controller: builds the main window once and carries
// every view update onto the GUI thread. On the GUI thread the panel is called
// directly; from any other thread its invokable method is called by name with
// a blocking queued call, so that the caller's arguments stay valid and the
// updates of one thread arrive in order. Log records are posted without
// waiting. The view controller keeps no view state of its own.
class ViewController : public Trellick::IViewController
{
public:
    ViewController();
    ~ViewController() override;

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    bool Initialize() override;
    void UpdateDownloadState() override;
    void SetTotalShotCount(int count) override;
    void SetDriveStoragePath(std::string path) override;
    void ResetShotListPage() override;
    void AddShot(const Trellick::ShotInfo& shot) override;
    void AddShot(const std::vector<Trellick::ShotInfo>& shots) override;
    void ClearShotList() override;
    void NotifyShotListUpdateStart() override;
    void NotifyShotListUpdateFinish(int result) override;
    void SetShotStatus(int shotNumber, Trellick::ShotStatus status) override;
    void GetShotStatus(int shotNumber, Trellick::ShotStatus& status) override;
    void SetShotPublished(int shotNumber, bool published) override;
    void SetShotDownloadProgress(int shotNumber, int totalClips, int downloadedClips, float progress, int speed,
                                 int remainTime) override;
    void SetShotDownloadReason(int shotNumber, std::string text) override;
    void UpdateShotMetadata(int shotNumber, const Trellick::ShotMetadata& metadata) override;
    void UpdateShotMetadata(int shotNumber, const Trellick::ShotMetadataUpdateInfo& info) override;
    void UpdateShotThumbnail(int shotNumber, const char* path) override;
    void SetRefreshState(bool refresh) override;
    void SetForceDLButtonEnable(bool enable) override;
    void SetDownloadShotList(std::vector<Trellick::ShotInfo> shots) override;
    void ClearDownloadShotList() override;
    void AddDownloadShot(const Trellick::ShotInfo& shot) override;
    void SetDownloadShotStatus(long long shotId, Trellick::ShotStatus status, bool combined,
                               bool transcoded) override;
    void NotifyDownloadShotListUpdateStart() override;
    void NotifyDownloadShotListUpdateFinish(int result) override;
    void AddLog(appfw::logging::LogLevel level, const appfw::logging::DateTime& time, const char* source,
                const char* content) override;
    void SetPopupMessage(int hr) override;
    void SetToolFailureMessage(int hr, const std::string& toolMessage) override;

    // The main window; null until Initialize.
    MainWindow* GetMainWindow() const { return m_pMainWindow; }

private:
    // The first panel of the type in the window's list, as Panel; throws
    // std::runtime_error "Not found panel." when there is none.
    template <class Panel>
    Panel& FindPanel(PanelType type) const;
    bool IsGuiThread() const;
    // A list refresh begins (controls locked, list emptied) or ends (controls released).
    template <class Panel>
    void NotifyUpdateStart(PanelType type);
    template <class Panel>
    void NotifyUpdateFinish(PanelType type);
    // On the GUI thread the direct call, elsewhere the blocking queued call of
    // the method by name with the arguments (type name and the caller's address).
    template <class Target, class Direct>
    void Deliver(Target& target, Direct direct, const char* method, QGenericArgument a0 = QGenericArgument(),
                 QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
                 QGenericArgument a3 = QGenericArgument(), QGenericArgument a4 = QGenericArgument(),
                 QGenericArgument a5 = QGenericArgument()) const;
    // The blocking queued call; one that reaches no method is logged as an error.
    void Invoke(QObject& target, const char* method, QGenericArgument a0 = QGenericArgument(),
                QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
                QGenericArgument a3 = QGenericArgument(), QGenericArgument a4 = QGenericArgument(),
                QGenericArgument a5 = QGenericArgument()) const;

    bool m_initialized = false;
    MainWindow* m_pMainWindow = nullptr;
};
