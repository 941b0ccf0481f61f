#pragma once

#include <functional>
#include <vector>

#include <QPixmap>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"
#include "View/ShotRows/ShotRowsModel.h"

// The table model of the downloaded-shot list: the rows the panel decided to
// show, in 34 columns of thumbnail, combine and transcode state icons and the
// texts of the upload date and the clip metadata, with the sort arrow in the
// header of the sorted column.
class DownloadShotListModel : public ShotRowsModel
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

    explicit DownloadShotListModel(QObject* pParent = nullptr);
    ~DownloadShotListModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Announces the rows first to last (clamped to the model; a negative last
    // means the last row) as changed in every column.
    void UpdateData(int first, int last);

    // Lets reorder change the order of the rows (not their number) and
    // announces every row as changed.
    void ReorderRows(const std::function<void(std::vector<Row>& rows)>& reorder);

    QPixmap GetCombineStatusIcon(Trellick::ShotStatus status, bool combined) const;
    QPixmap GetTranscodeStatusIcon(Trellick::ShotStatus status, bool transcoded) const;
    static QString MakeFrameRateString(int frameRateVal, int frameRateScale, int scanningMethod);

private:
    QPixmap GetStatusIcon(bool done, bool requested, bool inProgress, Trellick::ShotStatus status) const;

    QPixmap m_iconNormal;
    QPixmap m_iconDone;
    QPixmap m_iconRequested;
    QPixmap m_iconInProgress;
    QPixmap m_iconSuspended;
    QPixmap m_iconError;
};
