#pragma once

#include <set>
#include <string>
#include <vector>

#include "Record/ShotFilterSettings.h"
#include "Record/ShotInfo.h"
#include "Record/ShotMetadata.h"
#include "Record/ShotMetadataUpdateInfo.h"
#include "Record/ShotStatus.h"
#include "View/PanelBase.h"
#include "View/StatusList/LoadedShots.h"
#include "View/StatusList/ShotChoiceList.h"
#include "View/StatusList/ShotListModel.h"
#include "ui_StatusMonitorPanel.h"

class QMenu;

// The first panel of the main window: one page of the service's shot list with
// status, progress, speed and remaining time; the filter sent with each list
// request (upload dates, author, medium, order), paging, the status filter of
// the loaded page, the column sort, the storage gauge and the refresh buttons.
// The view controller calls the invokable operations on the GUI thread with
// exactly the argument type names declared here.
class StatusMonitorPanel : public PanelBase
{
    Q_OBJECT

public:
    // Type names as the view controller passes them.
    using ShotInfo = Trellick::ShotInfo;
    using ShotMetadata = Trellick::ShotMetadata;
    using ShotMetadataUpdateInfo = Trellick::ShotMetadataUpdateInfo;

    // Entries of the sort-order combo box, each a service sort key and order.
    enum SortOrder
    {
        UploadDescending = 1,
        UploadAscending,
        StartTCDescending,
        StartTCAscending,
        DurationDescending,
        DurationAscending,
        UserClipNameDescending,
        UserClipNameAscending,
    };
    // Shots on a page of the panel.
    static constexpr int kPageSize = 100;

    StatusMonitorPanel(Trellick::IViewController* pViewController, QWidget* pParent);
    ~StatusMonitorPanel() override;

    void OnActivated() override;

    // The service's total for the current filter: rebuilds the page list and the range.
    Q_INVOKABLE void SetTotalShotCount(int totalShotCount);
    // Shows the free and total space of the volume that holds path.
    Q_INVOKABLE void SetDriveStoragePath(std::string path);
    // Back to page 1 and a new request.
    Q_INVOKABLE void ResetShotListPage();
    // true: the service has newer shots; the refresh button says so.
    Q_INVOKABLE void SetRefreshState(bool isNew);
    // Locks (false) or releases (true) the list controls while the controller refreshes the list.
    Q_INVOKABLE void SetUpdateEnable(bool isEnable);

    // The shots of the page and their live changes; a shot is found by its shot number.
    Q_INVOKABLE void AddShot(const ShotInfo& shotInfo);
    Q_INVOKABLE void AddShot(const std::vector<ShotInfo>& shotList);
    Q_INVOKABLE void ClearShotList();
    Q_INVOKABLE bool SetShotStatus(int shotNum, Trellick::ShotStatus status);
    Q_INVOKABLE bool GetShotStatus(int shotNum, Trellick::ShotStatus& status);
    Q_INVOKABLE void SetShotPublished(int shotNum, bool isPublished);
    Q_INVOKABLE bool SetShotDownloadProgress(int shotNum, int totalClips, int downloadedClips, float progress,
                                             int speed, int remainTime);
    // Why the shot's clips do not come, in place of its progress figures; empty: none.
    Q_INVOKABLE void SetShotDownloadReason(int shotNum, std::string text);
    Q_INVOKABLE void UpdateShotMetadata(int shotNum, const ShotMetadata& metadata);
    Q_INVOKABLE void UpdateShotMetadata(int shotNum, const ShotMetadataUpdateInfo& updateInfo);
    Q_INVOKABLE void UpdateShotThumbnail(int shotNum, const char* pFileName);
    // false disables Force download; true enables it only outside Status Mode.
    Q_INVOKABLE void SetForceDownloadButtonEnable(bool isEnable);

    static void ToSortItemAndOrder(SortOrder sortOrder, Trellick::ShotSortItem& item, Trellick::ShotSortOrder& order);
    static SortOrder ToSortOrder(Trellick::ShotSortItem item, Trellick::ShotSortOrder order);

    // Sorts the rows of the loaded page that pass the status filter by the column.
    void SortShotList(ShotListModel::ColumnType column, Trellick::ShotSortOrder order);

    // The user's actions on rows of the table; the blank last row is passed over.
    // normal: the Download button; false: Force download, which downloads Error
    // shots again from the start after a confirmation.
    void StartShotDownload(const QList<QModelIndex>& rows, bool normal);
    void SuspendShotDownload(const QList<QModelIndex>& rows);
    void PreviewShot(int row);
    void OpenDownloadDirectory(int row);
    void EditShotMetadata(int row);
    void DisplayLargeShotThumbnail(int row);

private:
    void InitWidgets();
    void InitEventHandling();
    void SetCustomFontSize();
    // true: the filter from the widgets; false: the widgets from the filter.
    void UpdateFilterSetting(bool save);
    // true: the widgets become the filter first; false: the stored filter goes
    // back into the date and sort widgets. Then the filter is sent.
    void RequestShotListUpdate(bool save);
    void SelectShotListPage(int index);
    // Refills the table with the loaded shots of the status, every shot for None.
    void DisplayShotList(Trellick::ShotStatus status);
    // The author and media choices: "All" and the distinct texts of the loaded
    // shots, sorted; the filter's choice alone when no shot has one.
    void UpdateUserList();
    void UpdateMediaList();
    void SetGroupBoxToolTip();
    void SetEnableGroupBoxToolTip();

    void OnUpdateClicked();
    void OnRefreshClicked();
    void OnHeaderClicked(int section);
    void OnVerticalScrollBarShowed(bool isShow);
    void ClearSortArrow();
    void ShowAddedShot(const ShotListModel::Row& shot, int statusFilter);
    int GetStatusFilter() const;
    // change(record) sets the fields and tells whether a value changed.
    template <class Change>
    bool ChangeShot(int shotNum, int firstColumn, int lastColumn, Change change);
    static void SetDateWidgets(QCheckBox& check, QDateEdit& edit, bool enabled);
    void SelectSortOrderEntry();

    // The context menu, the drag provider and the connections of the actions.
    void InitActionWidgets();
    void InitActionHandling();
    QList<QModelIndex> GetSelectedRows() const;
    // The shot of a model row; null outside the model and for the blank row.
    const ShotInfo* GetRowShot(int row) const;
    void UpdateForceDownloadButton();
    void ListDragFiles(QStringList& paths) const;

    Ui::StatusMonitorPanel ui;
    ShotListModel* m_model = nullptr;
    QMenu* m_contextMenu = nullptr;
    std::string m_groupBoxToolTip;
    int32_t m_totalShotCount = 0;
    // The table shows some of these records.
    LoadedShots m_loaded;
    ShotChoiceList m_userChoices{&ShotMetadata::Author};
    ShotChoiceList m_mediaChoices{&ShotMetadata::Media};
    Trellick::ShotFilterSettings m_filterSettings;
    std::set<int32_t> m_forceRequestedShots;
    int32_t m_sortColumn = 0;
    Trellick::ShotSortOrder m_sortOrder = Trellick::ShotSortOrder::None;
};
