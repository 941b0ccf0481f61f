/*
 * Stores, reads back and carries out the notes on outputs being written. Each shot has one text
 * file named by its ID, with a line of kind and path per entry: Note replaces it as a whole,
 * ReadAll parses it and Drop deletes it. Remove works on entries alone and needs no journal
 * object. The words that KindName writes must stay those that ParseLine accepts, or the entries of
 * a note would be skipped when it is read.
 */
#include "Service/Media/OutputJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstring>

#include "Path.h"

namespace Trellick::Model::Service {

namespace {

constexpr const char* kSuffix = ".out";

const char* KindName(OutputJournal::Kind kind)
{
    switch (kind)
    {
    case OutputJournal::Kind::Folder:
        return "folder";
    case OutputJournal::Kind::Segments:
        return "segments";
    default:
        return "file";
    }
}

// Splits at the first blank, so the path may hold more of them: "folder /v/my shot" gives Folder
// and "/v/my shot". entry is usable only when the result is true, since an unknown kind is refused
// after the path has been set.
bool ParseLine(const std::string& line, OutputJournal::Entry& entry)
{
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || blank + 1 >= line.size())
        return false;
    const std::string kind = line.substr(0, blank);
    entry.path = line.substr(blank + 1);
    if (kind == "file")
        entry.kind = OutputJournal::Kind::File;
    else if (kind == "folder")
        entry.kind = OutputJournal::Kind::Folder;
    else if (kind == "segments")
        entry.kind = OutputJournal::Kind::Segments;
    else
        return false;
    return true;
}

void RemoveSegments(const std::string& output)
{
    const QFileInfo info(QString::fromStdString(output));
    // The name is escaped so that a dot in it matches only a dot. For the output /v/12_a this
    // takes 12_a_0.m2ts and 12_a_15.m2ts, but not 12_ab_0.m2ts.
    const QRegularExpression name("^" + QRegularExpression::escape(info.fileName()) + "_[0-9]+\\.m2ts$");
    QDir folder = info.dir();
    for (const QString& segment : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
    {
        if (name.match(segment).hasMatch())
            folder.remove(segment);
    }
}

} // namespace

OutputJournal::OutputJournal(const WorkFolder& folder) : m_folder(folder.Path()) {}

std::string OutputJournal::NoteFile(long long shotId) const
{
    return util::Path::combine(m_folder, std::to_string(shotId) + kSuffix);
}

HRESULT OutputJournal::Note(long long shotId, const std::vector<Entry>& entries) const
{
    std::string text;
    for (const Entry& entry : entries)
    {
        // A line break would split the entry in two when read back. The refusal comes before the
        // file is opened, so an earlier note of the shot survives.
        if (entry.path.empty() || entry.path.find('\n') != std::string::npos)
            return E_INVALIDARG;
        text += std::string(KindName(entry.kind)) + " " + entry.path + "\n";
    }
    // Whole or not at all: a note cut short would name a wrong path.
    QSaveFile file(QString::fromStdString(NoteFile(shotId)));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit())
        return AFW_E_FILE_ACCESS;
    return S_OK;
}

void OutputJournal::Drop(long long shotId) const
{
    QFile::remove(QString::fromStdString(NoteFile(shotId)));
}

std::map<long long, std::vector<OutputJournal::Entry>> OutputJournal::ReadAll() const
{
    std::map<long long, std::vector<Entry>> notes;
    const QDir folder(QString::fromStdString(m_folder));
    for (const QString& name : folder.entryList({QStringLiteral("*") + kSuffix}, QDir::Files))
    {
        bool number = false;
        const long long shotId = name.chopped(static_cast<int>(strlen(kSuffix))).toLongLong(&number);
        QFile file(folder.filePath(name));
        if (!number || !file.open(QIODevice::ReadOnly))
            continue;
        // The shot gets its key even if no line can be parsed, so the caller still learns of the
        // note and can drop it.
        std::vector<Entry>& entries = notes[shotId];
        for (const QByteArray& line : file.readAll().split('\n'))
        {
            Entry entry;
            if (ParseLine(line.toStdString(), entry))
                entries.push_back(entry);
        }
    }
    return notes;
}

void OutputJournal::Remove(const std::vector<Entry>& entries, const std::string& root)
{
    for (const Entry& entry : entries)
    {
        // The second test refuses a path that root itself lies in, so that a Folder entry cannot
        // take the whole root away.
        if (!util::Path::isInside(root, entry.path) || util::Path::isInside(entry.path, root))
            continue;
        const QString path = QString::fromStdString(entry.path);
        switch (entry.kind)
        {
        case Kind::File:
            if (QFileInfo(path).isFile())
                QFile::remove(path);
            break;
        case Kind::Folder:
            // A link to a folder is left alone: the content behind it belongs to another place.
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            break;
        case Kind::Segments:
            RemoveSegments(entry.path);
            break;
        }
    }
}

} // namespace Trellick::Model::Service
