#pragma once

#include <map>
#include <string>
#include <vector>

#include "Service/Media/WorkFolder.h"
#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

// What the runs of a media service are writing into the download folder,
// noted in the service's work folder (one small file per shot) before a run
// creates its outputs, and dropped once the run's outcome is on its row. A
// note found when the service starts belongs to a run that the end of the
// program interrupted: what it names is a partial output that no row knows.
class OutputJournal
{
public:
    enum class Kind
    {
        File,     // one file
        Folder,   // a folder of the run's own, with its content
        Segments, // the HLS segments of an output path without extension: path + "_" + digits + ".m2ts"
    };

    struct Entry
    {
        Kind kind;
        std::string path;
    };

    explicit OutputJournal(const WorkFolder& folder);

    // Notes what the run of shotId writes, replacing an earlier note of that
    // shot: S_OK, or the failure (a path with a line break cannot be noted).
    HRESULT Note(long long shotId, const std::vector<Entry>& entries) const;
    void Drop(long long shotId) const;
    // Every note in the folder, by shot.
    std::map<long long, std::vector<Entry>> ReadAll() const;

    // Removes what the entries name inside root, and nothing outside it.
    static void Remove(const std::vector<Entry>& entries, const std::string& root);

private:
    std::string NoteFile(long long shotId) const;

    std::string m_folder;
};

} // namespace Trellick::Model::Service
