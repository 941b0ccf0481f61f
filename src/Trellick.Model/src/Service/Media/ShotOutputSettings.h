#pragma once

#include "Service/Media/WorkFolder.h"

namespace Trellick::Model::Service {

// Whether the settings of a service that writes shot files (combine,
// transcode) name its folders and a file name rule it knows. The work
// directory lies apart from the others: the service empties it at stop.
template <class Settings>
bool IsValidShotOutputSettings(const Settings& settings)
{
    if (settings.dataDirectory.empty() || settings.downloadDirectory.empty() || settings.workDirectory.empty() ||
        settings.fileNameRule < 1 || settings.fileNameRule > 3)
        return false;
    return WorkFolder::IsSeparate(settings.workDirectory, settings.downloadDirectory, settings.dataDirectory);
}

} // namespace Trellick::Model::Service
