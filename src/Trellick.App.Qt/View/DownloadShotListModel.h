#pragma once

#include <functional>
#include <vector>

#include <QAbstractTableModel>
#include <QPixmap>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"
#include "View/ThumbnailCache.h"

// The table model of the downloaded-shot list: the rows the panel decided to
// show, in display order, in 34 columns of thumbnail, combine and transcode
// state icons and the texts of the upload date and the clip metadata; the
// header's sort arrow; and while the list's vertical scroll bar is shown a
// blank last row (ShotID -999) that is enabled but not selectable.
class DownloadShotListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum ColumnType
    {
        Thumbnail = 0,
        Combine,
        Transcode,
        Updated,
        CreateDate,
        Media,
        Author,
        Device,
        ShotMark,
        Duration,
        StartTC,
        FrameRate,
        DropFrame,
        AspectRatio,
        UserClipName,
        StreamURL,
        Video,
        ClipName,
        GlobalClipID,
        Creator,
        Shooter,
        Place,
        Latitude,
        Longitude,
        Altitude,
        ProgramName,
        SceneNum,
        TakeNum,
        Reporter,
        Purpose,
        Target,
        ProxyFormat,
        ProxyBitRate,
        Memo,
    };
    enum ConstantValues
    {
        ColumnCount = 34,
    };
    static constexpr int64_t kDummyShotID = -999;

    explicit DownloadShotListModel(QObject* pParent = nullptr);
    ~DownloadShotListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void AddData(const Trellick::ShotInfo& shot);
    void AddData(const std::vector<Trellick::ShotInfo>& shots);
    // Rows outside the model are ignored.
    void RemoveData(int row);
    void ClearData();
    // Announces the rows first to last (clamped to the model; a negative last
    // means the last row) as changed in every column.
    void UpdateData(int first, int last);

    // The record of a row, which the panel reads and edits in place; row must
    // lie inside the model.
    Trellick::ShotInfo& GetShot(int row);
    const Trellick::ShotInfo& GetShot(int row) const;
    const std::vector<Trellick::ShotInfo>& GetShots() const { return m_shots; }
    // Lets reorder change the order of the rows (not their number) and
    // announces every row as changed.
    void ReorderRows(const std::function<void(std::vector<Trellick::ShotInfo>& rows)>& reorder);
    static bool IsDummy(const Trellick::ShotInfo& shot);

    QPixmap GetCombineStatusIcon(Trellick::ShotStatus status, bool combined) const;
    QPixmap GetTranscodeStatusIcon(Trellick::ShotStatus status, bool transcoded) const;
    static QString MakeFrameRateString(int frameRateVal, int frameRateScale, int scanningMethod);

    // The column whose header shows the arrow (none for 0 or below) and its order.
    // Nothing is announced: the panel redraws the header.
    void SetSortStatus(int column, Trellick::ShotSortOrder order);

    // Appends the blank last row (replacing one already last).
    void SetDummyData();
    // Removes the last row when it is the blank one.
    void ClearDummyData();

private:
    QPixmap GetStatusIcon(bool done, bool requested, bool inProgress, Trellick::ShotStatus status) const;

    std::vector<Trellick::ShotInfo> m_shots;
    int m_sortColumn = 0;
    Trellick::ShotSortOrder m_sortOrder = Trellick::ShotSortOrder::None;
    QPixmap m_iconNormal;
    QPixmap m_iconDone;
    QPixmap m_iconRequested;
    QPixmap m_iconInProgress;
    QPixmap m_iconSuspended;
    QPixmap m_iconError;
    mutable ThumbnailCache m_thumbnails;
};
