#include "View/Log/LogListModel.h"

#include <QCoreApplication>

namespace {

// Left and vertically centred.
constexpr int kAlignment = Qt::AlignLeft | Qt::AlignVCenter;

const char* const kHeaderKeys[] = {"LogListColumn.Number", "LogListColumn.Timestamp", "LogListColumn.Content"};

// The most texts kept for sharing: a service that repeats one message per shot
// on every pass over thousands of shots finds them all; a table of messages
// that never repeat does not grow beyond it.
constexpr int kMaxSharedTexts = 16384;

// The text equal to text that texts holds (kept by rows listed lately), or a
// copy of text that is kept there from now on.
QString Shared(QSet<QString>& texts, const QString& text)
{
    const auto known = texts.constFind(text);
    if (known != texts.constEnd())
        return *known;
    if (texts.size() >= kMaxSharedTexts)
        texts.clear();
    // A copy made here: the record's text was made on the thread that wrote it,
    // among that thread's short-lived data, whose pages the kept text would
    // hold in memory once they are freed.
    const QString kept(text.constData(), text.size());
    texts.insert(kept);
    return kept;
}

} // namespace

LogListModel::LogListModel(QObject* pParent)
    : QAbstractTableModel(pParent)
    , m_infoIcon(":/Resource/Image/Log_Info.png")
    , m_warningIcon(":/Resource/Image/Log_Warning.png")
    , m_errorIcon(":/Resource/Image/Log_Error.png")
{
    m_batch.setSingleShot(true);
    m_batch.setInterval(kListEveryMs);
    connect(&m_batch, &QTimer::timeout, this, &LogListModel::ListWaiting);
}

int LogListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_listed;
}

int LogListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogListModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || index.model() == nullptr || index.row() >= m_listed ||
        index.column() >= ColumnCount)
        return QVariant();
    const LogItem& item = m_items[index.row()];
    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return GetText(item, index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? GetIcon(item.level) : QVariant();
    case Qt::TextAlignmentRole:
        return kAlignment;
    default:
        return QVariant();
    }
}

QVariant LogListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kAlignment;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section > 2)
        return QVariant();
    return QCoreApplication::translate("LogPanel", kHeaderKeys[section]);
}

QString LogListModel::GetText(const LogItem& item, int column) const
{
    switch (column)
    {
    case 0:
        return QString::number(item.number);
    case 1:
        return item.time.toString("yyyy/MM/dd hh:mm:ss");
    case 2:
        return item.content;
    default:
        return QString();
    }
}

QVariant LogListModel::GetIcon(int level) const
{
    if (level >= 0 && level <= 2)
        return m_infoIcon;
    if (level == 3)
        return m_warningIcon;
    if (level == 4 || level == 5)
        return m_errorIcon;
    return QVariant();
}

void LogListModel::AddData(const LogItem& item)
{
    m_items.append(item);
    LogItem& added = m_items.last();
    added.number = m_items.size();
    // Records come from a few loggers, and a service may write the same
    // message again on every pass over its work: each row shares its logger's
    // name and a message it repeats with the rows before instead of a copy of
    // its own (every record is kept until the list is cleared).
    added.source = Shared(m_sources, added.source);
    added.content = Shared(m_contents, added.content);
    if (!m_batch.isActive())
        m_batch.start();
}

void LogListModel::ListWaiting()
{
    if (m_listed == m_items.size())
        return;
    beginInsertRows(QModelIndex(), m_listed, m_items.size() - 1);
    m_listed = m_items.size();
    endInsertRows();
}

void LogListModel::ClearData()
{
    m_batch.stop();
    const bool listed = m_listed > 0;
    if (listed)
        beginRemoveRows(QModelIndex(), 0, m_listed - 1);
    m_items.clear();
    m_sources.clear();
    m_contents.clear();
    m_listed = 0;
    if (listed)
        endRemoveRows();
}
