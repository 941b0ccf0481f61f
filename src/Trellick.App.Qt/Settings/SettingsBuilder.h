#pragma once

#include <string>

#include "Record/TranscodeType.h"
#include "Settings/AppControllerSettings.h"
#include "Settings/AppSettings.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/SDK/DateTimeOffset.h"
#include "appfw/config/IConfiguration.h"

namespace Trellick {

// Builds the settings records from the configuration keys. Every key is read
// with the typed accessors, so a missing or mistyped key throws.
class SettingsBuilder
{
public:
    static AppSettings BuildAppSettings(appfw::config::IConfiguration* pConfiguration);
    static NetworkSettings BuildNetworkSettings(appfw::config::IConfiguration* pConfiguration);
    // The directories of the application and its thumbnail parallelism.
    static AppControllerSettings BuildAppControllerSettings(appfw::config::IConfiguration* pConfiguration,
                                                            const std::string& dataDirectory,
                                                            const std::string& tempDirectory);

    // A "yyyy/MM/dd" date as year, month and day; all zero when it is no valid date.
    static Trellick::SDK::DateTimeOffset ToDate(const std::string& text);
    // Exactly "MP4" gives MP4, exactly "MXF" MXF, any other text HLS.
    static TranscodeType ToTranscodeType(const std::string& format);
};

} // namespace Trellick
