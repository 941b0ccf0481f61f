/*
 * Translates the current application and network settings, together with the controller's
 * directories, into one record for each model service. Records are built anew on each call, so a
 * service sees a change only when it is handed a new one. The combine record also depends on the
 * state of the downloads, so the moment it is made matters.
 */
#include "Controller/Services/ServiceSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include "Controller/TranscodeFormat.h"
#include "Path.h"

namespace Trellick {

using namespace Trellick::Model::Service;

namespace {

// The file-name rule when it is one the services know, else 0 (refused by them).
int KnownFileNameRule(int rule)
{
    // For example, 2 stays 2, while 4 and -1 become 0.
    return rule >= 1 && rule <= 3 ? rule : 0;
}

} // namespace

SaveDirectoryType ServiceSettings::ToSaveDirectoryType(const std::string& level)
{
    // The comparison is exact: "date" gives Date, but "Date" falls through to None.
    if (level == "date")
        return SaveDirectoryType::Date;
    if (level == "author")
        return SaveDirectoryType::Author;
    if (level == "device")
        return SaveDirectoryType::Device;
    return SaveDirectoryType::None;
}

std::string ServiceSettings::GetFfmpegPath()
{
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/ffmpeg");
    if (QFileInfo(besideProgram).isExecutable())
        return besideProgram.toStdString();
    // Searches the directories on PATH and gives an empty string when nothing is found. The path
    // returned in the end is therefore no proof that ffmpeg exists.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // Without any, the path beside the program names what is missing in the services' messages.
    return (onPath.isEmpty() ? besideProgram : onPath).toStdString();
}

ProxyDownloadSettings ServiceSettings::GetProxyDownloadSettings()
{
    // Copies, so the fields taken from each of them come from one state of the settings.
    const AppSettings app = m_appSettings.Get();
    const NetworkSettings network = m_networkSettings.Get();
    ProxyDownloadSettings settings;
    settings.url = network.URL;
    settings.downloadDirectory = app.DownloadDirectoryPath;
    // The services get separate subdirectories of the temporary directory, so their working files
    // do not mix.
    settings.temporaryDirectory = util::Path::combine(m_directories.TempDirectory, "ProxyDownload");
    // Kept when the manager stops; cleared with the database and the work directory.
    settings.resumeDirectory = util::Path::combine(m_directories.TempDirectory, "DownloadResume");
    settings.updateIntervalSec = app.MonitoringInterval;
    settings.directoryLevel1 = ToSaveDirectoryType(app.DirectoryNameLevel1);
    settings.directoryLevel2 = ToSaveDirectoryType(app.DirectoryNameLevel2);
    settings.directoryLevel3 = ToSaveDirectoryType(app.DirectoryNameLevel3);
    settings.fileNameRule = KnownFileNameRule(app.FileNameRule);
    // Tests the checked rule, not the raw setting: rule 3 passes the name on, while 1, 2 and 0
    // leave it empty. The combine and transcode records carry the name under every rule.
    settings.specifiedName = settings.fileNameRule == 3 ? app.SpecifiedName : std::string();
    settings.autoDownload = app.IsAutoDownload;
    settings.autoDownloadFrom = app.AutoDownloadStartDate;
    settings.autoDownloadTo = app.AutoDownloadEndDate;
    settings.parallelDownloads = app.ParallelDownloadClips;
    settings.memoryLowerMB = app.MemoryLowerLimit;
    settings.queueUpperMB = app.QueueUpperLimit;
    settings.queueLowerMB = app.QueueLowerLimit;
    settings.appMemoryUpperMB = app.AppMemoryUpperLimit;
    settings.appMemoryLowerMB = app.AppMemoryLowerLimit;
    return settings;
}

ProxyCombineSettings ServiceSettings::GetProxyCombineSettings(const AppSettings* pSettings)
{
    const AppSettings app = pSettings != nullptr ? *pSettings : m_appSettings.Get();
    ProxyCombineSettings settings;
    settings.dataDirectory = m_directories.DataDirectory;
    settings.downloadDirectory = app.DownloadDirectoryPath;
    settings.workDirectory = util::Path::combine(m_directories.TempDirectory, "ProxyCombine");
    settings.ffmpegPath = GetFfmpegPath();
    // With automatic combining set but downloads stopped this is false, so the record has to be
    // made again once downloads run.
    settings.autoCombine = app.IsAutoCombine && m_downloads.IsRunning();
    settings.fileNameRule = KnownFileNameRule(app.FileNameRule);
    settings.specifiedName = app.SpecifiedName;
    settings.parallelCombines = app.ParallelCombineShots;
    return settings;
}

ProxyTranscodeSettings ServiceSettings::GetProxyTranscodeSettings(const AppSettings* pSettings)
{
    const AppSettings app = pSettings != nullptr ? *pSettings : m_appSettings.Get();
    ProxyTranscodeSettings settings;
    settings.dataDirectory = m_directories.DataDirectory;
    settings.downloadDirectory = app.DownloadDirectoryPath;
    settings.workDirectory = util::Path::combine(m_directories.TempDirectory, "ProxyTranscode");
    settings.ffmpegPath = GetFfmpegPath();
    settings.fileNameRule = KnownFileNameRule(app.FileNameRule);
    settings.transType = TranscodeFormat::OfSetting(app.TranscodeType);
    settings.specifiedName = app.SpecifiedName;
    // The combine setting also governs transcoding; changing it alters both records.
    settings.parallelTranscodes = app.ParallelCombineShots;
    settings.monitoringIntervalSec = app.MonitoringInterval;
    // Follows the setting alone, without asking about downloads. With automatic combining set and
    // downloads stopped, this is false although autoCombine in the combine record is false too.
    settings.combineNotAutomatic = !app.IsAutoCombine;
    return settings;
}

ProxyUpdateMonitoringSettings ServiceSettings::GetUpdateMonitoringSettings()
{
    ProxyUpdateMonitoringSettings settings;
    settings.url = m_networkSettings.Get().URL;
    settings.interval = m_appSettings.Get().MonitoringInterval;
    return settings;
}

ThumbnailDownloadSettings ServiceSettings::GetThumbnailDownloadSettings()
{
    ThumbnailDownloadSettings settings;
    settings.url = m_networkSettings.Get().URL;
    settings.thumbnailDirectory = m_directories.ThumbnailDirectory;
    // The count comes from the controller's settings along with the directory, so changed
    // application settings do not affect this record.
    settings.parallelDownloads = m_directories.ParallelDownloadThumbnails;
    return settings;
}

} // namespace Trellick
