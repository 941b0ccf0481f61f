#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QList>
#include <QModelIndex>
#include <QStringList>

#include "Record/ShotFilterSettings.h"
#include "Record/ShotInfo.h"
#include "Record/ShotStatus.h"
#include "View/DownloadedList/DownloadShotListModel.h"
#include "View/PanelBase.h"
#include "ui_DownloadMonitorPanel.h"

class QMenu;

// The second panel of the main window: the shots whose download is complete,
// as the controller delivers them whole, filtered here by status, upload date,
// author and medium, sorted by the chosen order or a header click, with the
// shot count, the storage gauge and the large thumbnail of the selected shot;
// and the combine, transcode, delete, preview, open-folder and drag-out
// actions. The view controller calls the invokable operations on the GUI
// thread with exactly the argument type names declared here.
class DownloadMonitorPanel : public PanelBase
{
    Q_OBJECT

public:
    // Type names as the view controller passes them.
    using ShotInfo = Trellick::ShotInfo;

    // Entries of the sort-order combo box, each a sort key and order.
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

    DownloadMonitorPanel(Trellick::IViewController* pViewController, QWidget* pParent);
    ~DownloadMonitorPanel() override;

    void OnActivated() override;

    // A copy of the list replaces the held one (a null pointer keeps it); the
    // held list is sorted by the applied order and the table refilled.
    Q_INVOKABLE void UpdateShotList(const std::vector<ShotInfo>* pShotList);
    // As UpdateShotList, the rows moved out of the given list instead of copied.
    Q_INVOKABLE void TakeShotList(std::vector<ShotInfo>* pShotList);
    // Shows the free and total space of the volume that holds path.
    Q_INVOKABLE void SetDriveStoragePath(std::string path);
    // A shot whose download completed; one already held only refreshes its row.
    Q_INVOKABLE void AddShot(const ShotInfo& shotInfo);
    Q_INVOKABLE void ClearShotList();
    // Sets the status and flags of the shot; false when it is not shown.
    Q_INVOKABLE bool SetShotStatus(int64_t shotID, Trellick::ShotStatus status, bool combineStatus,
                                   bool transcodesStatus);
    // Enables or disables the Update button only.
    Q_INVOKABLE void SetUpdateEnable(bool isEnable);

    // The held list: every shot last delivered, unfiltered.
    const std::vector<ShotInfo>& GetShotList() const { return m_shotList; }

    static void ToSortItemAndOrder(SortOrder order, Trellick::ShotSortItem& item, Trellick::ShotSortOrder& sortOrder);
    static SortOrder ToSortOrder(Trellick::ShotSortItem item, Trellick::ShotSortOrder order);
    // Sorts by the order's key, odd orders descending and even ones ascending;
    // fewer than two shots or an order outside 1 to 8 leave the list as it is.
    static void SortShotList(std::vector<ShotInfo>& shots, SortOrder order);
    static void SortShotList(std::vector<DownloadShotListModel::Row>& rows, SortOrder order);
    QString MakeFrameRateString(int frameRateVal, int frameRateScale, int scanningMethod) const;
    // Shows the shown shots sorted by the column (ascending for order 1,
    // descending otherwise) with the column's header arrow.
    void SortShotList(DownloadShotListModel::ColumnType column, Trellick::ShotSortOrder order);

    // The actions on the listed shots.
    void StartShotCombine(const QList<QModelIndex>& rows);
    void StartShotTranscode(const QList<QModelIndex>& rows);
    void DeleteDownloadedShotData();
    void PreviewShot(int row);
    void OpenDownloadDirectory(int row);
    // The drag-out: the video files under the folders of the selected shots.
    void CollectDragFiles(QStringList& paths) const;

private:
    void InitWidgets();
    void InitEventHandling();
    void InitTranscodeFormat();
    void RequestShotListUpdate();
    // true: the widgets become the filter; false: the filter goes into the widgets.
    void UpdateFilterSetting(bool toFilter);
    bool IsVisibleShot(const ShotInfo& shot) const;
    void UpdateUserList();
    void UpdateMediaList();
    void UpdateChoiceList(QComboBox& combo, std::string Trellick::ShotMetadata::*field, const std::string& chosen,
                          bool& isFirst);
    void UpdateTotalShotCount();
    void SetGroupBoxToolTip();
    void SetEnableGroupBoxTooltip();
    void RebuildShotIdMap();
    std::vector<ShotInfo> GetVisibleShots() const;
    void AppendDummyRowWhenScrolling();
    void ClearSortArrow();
    void RefreshListedShot(const ShotInfo& shot);

    void OnUpdateClicked();
    void OnHeaderClicked(int section);
    void OnSelectionChanged();
    void OnVerticalScrollBarShowed(bool isShow);
    void OnContextMenuRequested(const QPoint& position);
    QList<QModelIndex> GetSelectedRows() const;
    // The shots of the rows, in their order; rows outside the model are left out.
    std::vector<ShotInfo> GetRowShots(const QList<QModelIndex>& rows) const;
    static bool IsCombinable(const ShotInfo& shot);
    static bool IsTranscodable(const ShotInfo& shot);

    Ui::DownloadMonitorPanel ui;
    DownloadShotListModel* m_model = nullptr;
    QMenu* m_contextMenu = nullptr;
    std::string m_groupBoxToolTip;
    bool m_isFirstUserList = true;
    bool m_isFirstMediaList = true;
    int m_shotCount = 0;
    std::vector<ShotInfo> m_shotList;
    // The full 64-bit shot ID to the model row that shows the shot.
    std::map<int64_t, int> m_shotIdMap;
    Trellick::ShotFilterSettings m_filterSettings;
    int m_headerSortColumn = 0;
    Trellick::ShotSortOrder m_headerSortOrder = Trellick::ShotSortOrder::None;
};
