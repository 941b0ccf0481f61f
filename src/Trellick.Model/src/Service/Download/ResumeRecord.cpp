/*
 * Handles a two-line text file, the clip file's path first and the validator second. The
 * constructor fixes where it lies, and the other methods work on that path alone, with no state
 * between calls. A record that is unreadable, too large or for another file loads like no record.
 */
#include "Service/Download/ResumeRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Path.h"

namespace Trellick::Model::Service {

namespace {

// A record is two lines, the file's path and the validator: a few hundred bytes.
constexpr qint64 kMaxRecordBytes = 16 * 1024;

} // namespace

ResumeRecord::ResumeRecord(const std::string& resumeDirectory, long long clipId)
    : m_path(resumeDirectory.empty() ? std::string()
                                     : util::Path::combine(resumeDirectory, std::to_string(clipId) + ".txt"))
{
}

std::string ResumeRecord::Load(const std::string& filePath) const
{
    if (m_path.empty())
        return std::string();
    QFile file(QString::fromStdString(m_path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecordBytes)
        return std::string();
    const QList<QByteArray> lines = file.readAll().split('\n');
    // split gives the piece after the last line end too, so a saved record has three pieces; fewer
    // than two means no line end at all.
    if (lines.size() < 2 || lines[0].toStdString() != filePath)
        return std::string();
    return lines[1].toStdString();
}

bool ResumeRecord::Save(const std::string& filePath, const std::string& validator) const
{
    if (m_path.empty())
        return false;
    // Line ends inside the values would make another record of it.
    if (validator.empty() || filePath.find('\n') != std::string::npos || validator.find('\n') != std::string::npos)
    {
        Remove();
        return false;
    }
    const QString path = QString::fromStdString(m_path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the old record only in commit(), so a crash midway leaves the previous
    // record whole.
    QSaveFile file(path);
    const QByteArray content = QByteArray::fromStdString(filePath + "\n" + validator + "\n");
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    Remove();
    return false;
}

void ResumeRecord::Remove() const
{
    if (!m_path.empty())
        QFile::remove(QString::fromStdString(m_path));
}

} // namespace Trellick::Model::Service
