#pragma once

#include <vector>

#include <QPixmap>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"
#include "View/ShotRows/ShotRowsModel.h"

// The table model of the status monitor's shot list: one row per shot of the
// page in the order the panel hands them over, 37 columns of thumbnail, markers,
// live download texts and metadata, the header's sort arrow, and while the
// list's vertical scroll bar is shown a blank last row (ShotID -999).
class ShotListModel : public ShotRowsModel
{
    Q_OBJECT

public:
    enum ColumnType
    {
        Thumbnail = 0,
        Publish,
        Status,
        Progress,
        DownloadSpeed,
        LeftTime,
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
        ColumnCount = 37,
    };
    explicit ShotListModel(QObject* pParent = nullptr);
    ~ShotListModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Every cell of the row changed, after the record was edited in place.
    void UpdateData(int row);

    QPixmap GetStatusIcon(Trellick::ShotStatus status) const;
    QPixmap GetPublishIcon(bool published) const;
    static QString GetDownloadProgressString(const Trellick::ShotInfo& shot);
    static QString GetDownloadSpeedString(const Trellick::ShotInfo& shot);
    static QString GetDownloadRemainTimeString(const Trellick::ShotInfo& shot);
    static QString MakeFrameRateString(int rate, int scale, int scanningMethod);

private:
    QString GetColumnText(const Trellick::ShotInfo& shot, int column) const;

    QPixmap m_statusNormalIcon;
    QPixmap m_statusRequestedIcon;
    QPixmap m_statusDownloadingIcon;
    QPixmap m_statusDownloadedIcon;
    QPixmap m_statusSuspendedIcon;
    QPixmap m_statusErrorIcon;
    QPixmap m_publishedIcon;
    QPixmap m_notPublishedIcon;
};
