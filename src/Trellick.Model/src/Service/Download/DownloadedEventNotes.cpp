/*
 * Stores each note as a small file whose name carries the shot id and whose one character carries
 * the resume flag. Add writes it, Remove deletes it, and Read turns the names back into notes
 * without deleting the valid ones, so they stay until Remove is called.
 */
#include "Service/Download/DownloadedEventNotes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "Path.h"

namespace Trellick::Model::Service {

namespace {

const char kPrefix[] = "Downloaded-";

} // namespace

DownloadedEventNotes::DownloadedEventNotes(std::string directory) : m_directory(std::move(directory)) {}

std::string DownloadedEventNotes::PathOf(long long shotId) const
{
    return util::Path::combine(m_directory, kPrefix + std::to_string(shotId));
}

void DownloadedEventNotes::Add(long long shotId, bool resume) const
{
    if (m_directory.empty())
        return;
    QDir().mkpath(QString::fromStdString(m_directory));
    // QSaveFile puts the file in place at commit, so an interrupted write leaves no half-written
    // note.
    QSaveFile file(QString::fromStdString(PathOf(shotId)));
    if (file.open(QIODevice::WriteOnly))
    {
        file.write(resume ? "1" : "0");
        file.commit();
    }
}

void DownloadedEventNotes::Remove(long long shotId) const
{
    if (!m_directory.empty())
        QFile::remove(QString::fromStdString(PathOf(shotId)));
}

std::vector<DownloadedEventNotes::Note> DownloadedEventNotes::Read() const
{
    std::vector<Note> notes;
    if (m_directory.empty())
        return notes;
    const QDir directory(QString::fromStdString(m_directory));
    const QStringList names = directory.entryList({QString(kPrefix) + "*"}, QDir::Files, QDir::Name);
    for (const QString& name : names)
    {
        bool ok = false;
        // The size of kPrefix counts its terminating null, hence the - 1: "Downloaded-42" gives
        // 42.
        const long long shotId = name.mid(static_cast<int>(sizeof(kPrefix) - 1)).toLongLong(&ok);
        QFile file(directory.filePath(name));
        if (!ok || shotId <= 0 || !file.open(QIODevice::ReadOnly))
        {
            // A name without a positive number, or a file that does not open, is removed and gives
            // no note.
            QFile::remove(directory.filePath(name));
            continue;
        }
        notes.push_back(Note{shotId, file.read(1) == "1"});
    }
    return notes;
}

} // namespace Trellick::Model::Service
