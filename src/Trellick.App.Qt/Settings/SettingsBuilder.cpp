/*
 * Copies configuration values into plain records that can be used without going back to the store.
 * Each build function reads its keys one by one through Text, Number or Flag, which fix the
 * requested type, and fills a local record that is returned only once the last key has been read.
 * An exception from a key therefore leaves the caller without a record, not with a half-filled
 * one. Values are carried over as stored, except that the file name rule, the dates and the
 * transcode format are translated on the way. No state is kept between calls.
 */
#include "Settings/SettingsBuilder.h"

#include <QDate>
#include <QString>

#include "Path.h"
#include "Settings/ConfigurationHelper.h"

namespace Trellick {

namespace {

using Helper = appfw::config::ConfigurationHelper;

// Returns a copy, so later changes in the store do not reach records already built.
std::string Text(appfw::config::IConfiguration* pConfiguration, const char* id)
{
    return Helper::GetValue<std::string>(pConfiguration, id);
}

int Number(appfw::config::IConfiguration* pConfiguration, const char* id)
{
    return Helper::GetValue<int>(pConfiguration, id);
}

bool Flag(appfw::config::IConfiguration* pConfiguration, const char* id)
{
    return Helper::GetValue<bool>(pConfiguration, id);
}

// The date of textId when switchId is on; all zero otherwise (the text is then not read).
Trellick::SDK::DateTimeOffset OptionalDate(appfw::config::IConfiguration* pConfiguration, const char* switchId,
                                           const char* textId)
{
    // With the switch off, a missing or mistyped textId goes unnoticed; the switch itself must
    // exist as a bool.
    if (!Flag(pConfiguration, switchId))
        return Trellick::SDK::DateTimeOffset();
    return SettingsBuilder::ToDate(Text(pConfiguration, textId));
}

} // namespace

AppSettings SettingsBuilder::BuildAppSettings(appfw::config::IConfiguration* pConfiguration)
{
    AppSettings settings;
    settings.DownloadDirectoryPath = Text(pConfiguration, "Local.Download.DirectoryPath");
    settings.FtpDirectoryPath = Text(pConfiguration, "Local.Ftp.DirectoryPath");
    settings.SpecifiedName = Text(pConfiguration, "Local.ClipCombine.SpecifiedName");
    settings.MonitoringInterval = Number(pConfiguration, "Local.Monitor.MonitoringInterval");
    settings.IsAutoDownload = Flag(pConfiguration, "Local.AutoDownload.IsEnabled");
    settings.IsAutoCombine = Flag(pConfiguration, "Local.ClipCombine.IsAutoCombine");
    settings.IsAutoTranscode = Flag(pConfiguration, "Local.Transcode.IsAutoTranscode");
    // Stored 0, 1, 2; carried 1, 2, 3.
    settings.FileNameRule = Number(pConfiguration, "Local.ClipCombine.FileNameRule") + 1;
    settings.IsEditorLinkEnabled = Flag(pConfiguration, "Local.EditorLink.IsEnabled");
    settings.IsReplase4ch = Flag(pConfiguration, "Local.Misc.IsReplase4ch");
    settings.IsDisplayLocation = Flag(pConfiguration, "Local.ListColumn.IsDisplayLocation");
    // The limits are copied without clamping or comparison, so a zero or negative number arrives
    // in the record unchanged.
    settings.MemoryLowerLimit = Number(pConfiguration, "Local.Download.Threshold.MemoryLowerLimit");
    settings.QueueUpperLimit = Number(pConfiguration, "Local.Download.Threshold.QueueUpperLimit");
    settings.QueueLowerLimit = Number(pConfiguration, "Local.Download.Threshold.QueueLowerLimit");
    settings.AppMemoryUpperLimit = Number(pConfiguration, "Local.Download.Threshold.AppMemoryUpperLimit");
    settings.AppMemoryLowerLimit = Number(pConfiguration, "Local.Download.Threshold.AppMemoryLowerLimit");
    settings.ParallelDownloadClips = Number(pConfiguration, "Local.Misc.ParallelDownloadClips");
    settings.ParallelCombineShots = Number(pConfiguration, "Local.Misc.ParallelCombineShots");
    // The two bounds have separate switches, so one may be set while the other stays all zero.
    settings.AutoDownloadStartDate =
        OptionalDate(pConfiguration, "Local.AutoDownload.IsStartDateEnabled", "Local.AutoDownload.StartDate");
    settings.AutoDownloadEndDate =
        OptionalDate(pConfiguration, "Local.AutoDownload.IsEndDateEnabled", "Local.AutoDownload.EndDate");
    settings.TranscodeType = ToTranscodeType(Text(pConfiguration, "Local.Transcode.TransFormat"));
    settings.DirectoryNameLevel1 = Text(pConfiguration, "Local.Download.DirectoryName.Level1");
    settings.DirectoryNameLevel2 = Text(pConfiguration, "Local.Download.DirectoryName.Level2");
    settings.DirectoryNameLevel3 = Text(pConfiguration, "Local.Download.DirectoryName.Level3");
    return settings;
}

NetworkSettings SettingsBuilder::BuildNetworkSettings(appfw::config::IConfiguration* pConfiguration)
{
    NetworkSettings settings;
    settings.URL = Text(pConfiguration, "Network.Zephrant.URL");
    settings.UserID = Text(pConfiguration, "Network.Zephrant.UserID");
    settings.Password = Text(pConfiguration, "Network.Zephrant.Password");
    // The proxy and FTP keys are read whether or not their Use flags are on, unlike the optional
    // dates, so all of them must exist with the right type.
    settings.ProxyUse = Flag(pConfiguration, "Network.Proxy.Use");
    settings.ProxyUseSystemSetting = Flag(pConfiguration, "Network.Proxy.UseSystemSetting");
    settings.ProxyHostName = Text(pConfiguration, "Network.Proxy.HostName");
    settings.ProxyPortNumber = Number(pConfiguration, "Network.Proxy.PortNumber");
    settings.ProxyUserID = Text(pConfiguration, "Network.Proxy.UserID");
    settings.ProxyPassword = Text(pConfiguration, "Network.Proxy.Password");
    settings.FtpUse = Flag(pConfiguration, "Network.FTP.Use");
    settings.FtpURL = Text(pConfiguration, "Network.FTP.URL");
    settings.FtpUserID = Text(pConfiguration, "Network.FTP.UserID");
    settings.FtpPassword = Text(pConfiguration, "Network.FTP.Password");
    return settings;
}

AppControllerSettings SettingsBuilder::BuildAppControllerSettings(appfw::config::IConfiguration* pConfiguration,
                                                                  const std::string& dataDirectory,
                                                                  const std::string& tempDirectory)
{
    AppControllerSettings settings;
    settings.DataDirectory = dataDirectory;
    // Taken over as given: the closing "/" the record promises has to come from the caller.
    settings.TempDirectory = tempDirectory;
    // Thumbnails live under the data directory, so only the parallelism depends on the
    // configuration.
    settings.ThumbnailDirectory = util::Path::combine(dataDirectory, "thumbnail");
    settings.ParallelDownloadThumbnails = Number(pConfiguration, "Local.Misc.ParallelDownloadThumbnails");
    return settings;
}

Trellick::SDK::DateTimeOffset SettingsBuilder::ToDate(const std::string& text)
{
    Trellick::SDK::DateTimeOffset result;
    const QDate date = QDate::fromString(QString::fromStdString(text), QStringLiteral("yyyy/MM/dd"));
    // "2024/03/05" becomes 2024, 3 and 5; "2024/02/30" parses to no valid date, so the result
    // keeps its zeros and looks the same as a date that is switched off. Only these three fields
    // are written.
    if (date.isValid())
    {
        result.year = date.year();
        result.month = date.month();
        result.day = date.day();
    }
    return result;
}

TranscodeType SettingsBuilder::ToTranscodeType(const std::string& format)
{
    if (format == "MP4")
        return TranscodeType::MP4;
    if (format == "MXF")
        return TranscodeType::MXF;
    // Reached by "HLS" and also by empty, unknown or differently cased text: "mp4" gives HLS
    // without an error.
    return TranscodeType::HLS;
}

} // namespace Trellick
