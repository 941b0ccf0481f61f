#pragma once

#include <string>

#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

// The scratch folder of a media service: a folder of its own, named after the
// service, inside the work directory that the application gives it. The
// service creates it at start, keeps its clip list files in it and removes
// only it at stop, so that nothing else in the work directory is touched.
class WorkFolder
{
public:
    WorkFolder(const std::string& workDirectory, const char* serviceName);

    // True when workDirectory may hold the scratch folders: it is not and
    // does not hold the download directory or the data directory, and does
    // not lie inside the download directory. (It may lie inside the data
    // directory, where the application keeps its temporary files.)
    static bool IsSeparate(const std::string& workDirectory, const std::string& downloadDirectory,
                           const std::string& dataDirectory);

    const std::string& Path() const { return m_path; }
    // The clip list file of one shot.
    std::string ListFile(long long shotId) const;

    // Creates the folder (and the work directory): S_OK or S_FALSE when it
    // exists, else the failure.
    HRESULT Create() const;
    // Removes the folder with its content, then the work directory when
    // nothing else is left in it: S_OK, S_FALSE when there was no folder,
    // else the failure.
    HRESULT Remove() const;

private:
    std::string m_workDirectory;
    std::string m_path;
};

} // namespace Trellick::Model::Service
