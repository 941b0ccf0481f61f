#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Record/ShotInfo.h"
#include "Record/ShotStatus.h"
#include "View/PanelBase.h"

class QLabel;
class QPushButton;

// The downloaded-shot panel as far as the main window and the view controller
// need it until the downloaded list is built: it holds the list the controller
// delivers, shows the number of shots and the storage gauge, and answers the
// view controller's six invokable operations with exactly the type names the
// view controller passes. Replaced whole by the downloaded-shot panel.
class DownloadMonitorPanel : public PanelBase
{
    Q_OBJECT

public:
    // Type names as the view controller passes them.
    using ShotInfo = Trellick::ShotInfo;

    DownloadMonitorPanel(Trellick::IViewController* pViewController, QWidget* pParent);

    void OnActivated() override;

    // A copy of the list replaces the held one; a null pointer keeps it.
    Q_INVOKABLE void UpdateShotList(const std::vector<ShotInfo>* pShotList);
    Q_INVOKABLE void SetDriveStoragePath(std::string path);
    // Appends the shot unless one with its shot ID is held.
    Q_INVOKABLE void AddShot(const ShotInfo& shotInfo);
    Q_INVOKABLE void ClearShotList();
    // false when no held shot has the ID.
    Q_INVOKABLE bool SetShotStatus(int64_t shotID, Trellick::ShotStatus status, bool combineStatus,
                                   bool transcodesStatus);
    Q_INVOKABLE void SetUpdateEnable(bool isEnable);

    const std::vector<ShotInfo>& GetShotList() const { return m_shotList; }

private:
    void ShowShotCount();

    std::vector<ShotInfo> m_shotList;
    QLabel* m_pShotCountLabel;
    QLabel* m_pStorageCaptionLabel;
    QLabel* m_pStorageLabel;
    QPushButton* m_pUpdateButton;
};
