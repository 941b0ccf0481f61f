#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QPixmap>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"

// The table model of the status monitor's shot list: one row per shot of the
// page in the order the panel hands them over, 37 columns of thumbnail, markers,
// live download texts and metadata, the header's sort arrow, and while the
// list's vertical scroll bar is shown a blank last row (ShotID -999).
class ShotListModel : public QAbstractTableModel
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
    static constexpr int64_t kDummyShotID = -999;

    explicit ShotListModel(QObject* pParent = nullptr);
    ~ShotListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void AddData(const Trellick::ShotInfo& shot);
    void AddData(const std::vector<Trellick::ShotInfo>& shots);
    void RemoveData(int row);
    void ClearData();
    // Announces every cell of the row as changed, after the record was edited in place.
    void UpdateData(int row);

    // The record of a row, which the owning panel reads and edits in place; row
    // must lie inside the model.
    Trellick::ShotInfo& GetShot(int row);
    const Trellick::ShotInfo& GetShot(int row) const;
    static bool IsDummy(const Trellick::ShotInfo& shot);

    QPixmap GetStatusIcon(Trellick::ShotStatus status) const;
    QPixmap GetPublishIcon(bool published) const;
    static QString GetDownloadProgressString(const Trellick::ShotInfo& shot);
    static QString GetDownloadSpeedString(const Trellick::ShotInfo& shot);
    static QString GetDownloadRemainTimeString(const Trellick::ShotInfo& shot);
    static QString MakeFrameRateString(int rate, int scale, int scanningMethod);

    // The column whose header shows the arrow (none below column 2) and its order.
    void SetSortStatus(int column, Trellick::ShotSortOrder order);

    // Appends the blank last row (replacing one already last).
    void SetDummyData();
    // Removes the last row when it is the blank one.
    void ClearDummyData();

private:
    // A thumbnail as read from its file, kept while the file stays the same.
    struct CachedThumbnail
    {
        QDateTime modified;
        qint64 size;
        QPixmap pixmap;
    };

    QString GetColumnText(const Trellick::ShotInfo& shot, int column) const;
    QPixmap GetThumbnail(const std::string& path) const;

    std::vector<Trellick::ShotInfo> m_shots;
    int m_sortColumn = 0;
    Trellick::ShotSortOrder m_sortOrder = Trellick::ShotSortOrder::None;
    QPixmap m_statusNormalIcon;
    QPixmap m_statusRequestedIcon;
    QPixmap m_statusDownloadingIcon;
    QPixmap m_statusDownloadedIcon;
    QPixmap m_statusSuspendedIcon;
    QPixmap m_statusErrorIcon;
    QPixmap m_publishedIcon;
    QPixmap m_notPublishedIcon;
    // The same pixmap for every paint of a row: the view keeps its drawn form
    // per pixmap, so a new pixmap per paint would fill the pixmap cache.
    mutable QHash<QString, CachedThumbnail> m_thumbnails;
};
