#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

// The log panel's table: one row per listed record with its running number and
// level icon, its time and its message. The record's source is kept, not shown.
// Records are listed in batches: those added within kListEveryMs of the first
// are announced to the views as one insertion, so that thousands of records a
// second cost the window's thread at most ten insertions a second.
class LogListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct LogItem
    {
        int number;       // assigned by AddData: 1, 2, 3, ... from the last clear
        int level;        // appfw::logging::LogLevel value
        QDateTime time;   // local time
        QString source;   // the logger's name
        QString content;  // the message
    };
    enum ConstantValues
    {
        ColumnCount = 4,
    };
    static constexpr int kListEveryMs = 100;

    explicit LogListModel(QObject* pParent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends the item with the next number; it is listed with its batch.
    void AddData(const LogItem& item);
    // Removes every item, listed or still waiting for its batch.
    void ClearData();

private:
    QString GetText(const LogItem& item, int column) const;
    QVariant GetIcon(int level) const;

    // Announces the items that wait for their batch.
    void ListWaiting();

    // The listed items, then those that wait for their batch.
    QVector<LogItem> m_items;
    int m_listed = 0;
    QTimer m_batch;
    QSet<QString> m_sources;   // the names the rows share
    QSet<QString> m_contents;  // the messages of the latest rows, shared by rows repeating them
    QPixmap m_infoIcon;
    QPixmap m_warningIcon;
    QPixmap m_errorIcon;
};
