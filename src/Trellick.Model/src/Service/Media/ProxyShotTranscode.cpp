/*
 * Turns one shot into HLS, MP4 or MXF on a worker task: reads the shot's row and clips, finds or
 * builds a single input file, runs ffmpeg on it and leaves the outcome in m_result. SetInput fixes
 * the shot and format before the task starts, OnStart clears the old result, and OnRun calls
 * TranscodeShot, which sorts the clips and passes them to Transcode. Transcode calls CombineClips
 * when the shot folder holds no ready file. Outputs are noted in a journal before ffmpeg writes
 * them, so a run cut short can be cleaned up later. S_OK means done, S_FALSE cancelled, negative
 * codes failed.
 */
#include "Service/Media/ProxyShotTranscode.h"

#include <sys/stat.h>

#include <QDir>
#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "Path.h"
#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "ServiceContainer.h"
#include "Service/Util/ClipRows.h"
#include "Service/Util/Dirve.h"
#include "Service/ClipCheck/ClipRefetch.h"
#include "Service/Media/DownloadShotRow.h"
#include "Service/Media/FfmpegRunner.h"
#include "Service/Media/OutputJournal.h"
#include "Service/Media/ProxyTranscodeManager.h"
#include "Service/Media/ShotClips.h"
#include "Service/Media/TranscodeFfmpegRunner.h"
#include "Service/Media/WorkFolder.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "comptr.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

// "%" is the only special character of ffmpeg's segment name pattern.
std::string EscapePercent(const std::string& text)
{
    // Each percent sign is doubled, so 50%_A becomes 50%%_A and ffmpeg reads one literal sign
    // instead of the start of a number field such as %4d.
    std::string escaped;
    for (const char c : text)
    {
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return escaped;
}

// Turns a container lookup that throws a std::exception into null, so callers test the pointer and
// return an error code instead of letting the exception leave the worker.
std::shared_ptr<appfw::io::IFileOperation> NewFileOperation()
{
    try
    {
        return ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

// Accepts a name only when it stays in the folder it is joined to: a/b, "." and ".." are refused.
// An empty string passes, so callers test for that themselves.
bool IsPlainName(const std::string& name)
{
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

} // namespace

ProxyShotTranscode::ProxyShotTranscode(ProxyTranscodeManager& manager, const char* name)
    : AsyncTaskBase(name != nullptr ? name : "ProxyShotTranscode"), m_manager(manager)
{
}

// Stops the task while the members that OnRun uses are still alive.
ProxyShotTranscode::~ProxyShotTranscode()
{
    Stop(-1);
}

// Plain writes without a lock, read later by OnRun. The manager therefore stops the worker first,
// then calls this, then starts it.
void ProxyShotTranscode::SetInput(long long shotId, TransType transType)
{
    m_shotId = shotId;
    m_transType = transType;
}

HRESULT ProxyShotTranscode::OnStart()
{
    // A worker is used for one shot after another, so the former result must go. The shot id stays
    // -1 until TranscodeShot has read the row, which marks a run that failed before that point.
    m_result = TranscodeResult();
    m_result.shotId = -1;
    m_result.transType = m_transType;
    return S_OK;
}

HRESULT ProxyShotTranscode::OnStop()
{
    return S_OK;
}

HRESULT ProxyShotTranscode::OnRun()
{
    LOG_INFO(m_log, "Start shot transcode. : ShotID=%lld", m_shotId);
    m_result.hr = TranscodeShot(m_shotId);
    // S_FALSE is a positive code, so the test for a negative value does not catch it and a cancel
    // needs its own branch.
    if (m_result.hr < 0)
        LOG_ERROR(m_log, "Failed to transcode shot.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(m_result.hr),
                  m_result.shotId, m_result.shotNumber.c_str());
    else if (m_result.hr == S_FALSE)
        LOG_INFO(m_log, "Cancel to shot transcode : Shot=%lld(%s)", m_result.shotId, m_result.shotNumber.c_str());
    else
        LOG_INFO(m_log, "Finish to shot transcode : Shot=%lld(%s)", m_result.shotId, m_result.shotNumber.c_str());
    return m_result.hr;
}

// The manager uses the same text to find a format's entries in the row's file list, so changing an
// extension here also changes which recorded names get replaced or removed.
const char* ProxyShotTranscode::ExtensionOf(TransType transType)
{
    switch (transType)
    {
    case TransType::MP4:
        return ".mp4";
    case TransType::MXF:
        return ".mxf";
    default:
        return ".m3u8";
    }
}

HRESULT ProxyShotTranscode::TranscodeShot(long long shotId)
{
    IProxyRepository* pRepository = m_manager.Repository();
    ComPtr<IProxyDownloadShotData> row;
    HRESULT hr = DownloadShotRow::Read(pRepository, shotId, m_log, row);
    if (FAILED(hr))
        return hr;
    m_result.shotId = shotId;
    m_result.shotNumber = ProxyDownloadShotData::GetShotNumber(row.Get());
    // Points into m_result.shotNumber and stays valid because nothing assigns that string again
    // during the run.
    const char* number = m_result.shotNumber.c_str();

    ComPtr<IRepositoryDataList> clips;
    hr = pRepository->GetClips(row->ShotID(), &clips);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query download shot.(0x%08X) : Shot=(%lld, %s)", static_cast<unsigned>(hr), shotId,
                  number);
        return hr;
    }
    if (!clips || clips->GetCount() == 0)
    {
        LOG_WARN(m_log, "Download shot does not contain clips.(0x%08X) : Shot=(%lld, %s)", static_cast<unsigned>(hr),
                 shotId, number);
        return S_OK;
    }
    // Must come before Transcode: CombineClips writes its list in the order of pClips, and ffmpeg
    // joins the clips in that order.
    hr = SortClips(row.Get(), clips.Get());
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to sort clips.(0x%08X) : Shot=(%lld, %s)", static_cast<unsigned>(hr), shotId, number);
        return hr;
    }
    hr = Transcode(row.Get(), clips.Get());
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to transcode clips.(0x%08X) : Shot=(%lld, %s)", static_cast<unsigned>(hr), shotId,
                  number);
        // Replaces any output name that Transcode stored before it failed with the name of the
        // shot's own file.
        m_result.fileName = row->FileName();
        // The clips whose files are not the service's are fetched again.
        const ProxyTranscodeSettings settings = m_manager.CopySettings();
        // The refetch gets this task's own stop test, so a stop request can be seen there as well
        // as in the ffmpeg runs.
        ClipRefetch refetch(settings.downloadDirectory, pRepository, m_manager.PutBacks(),
                            [this] { return IsStopRequested(); }, m_log);
        refetch.Run(row.Get(), clips.Get());
        // A held shot's box says that it is held, not only what failed.
        return refetch.HeldCode() != S_OK ? refetch.HeldCode() : hr;
    }
    // S_FALSE passes the FAILED test above as a success code. Without this branch a cancelled run
    // would be logged as completed.
    if (hr == S_FALSE)
    {
        LOG_WARN(m_log, "Clip transcode canceled. : Shot=(%lld, %s)", shotId, number);
        return S_FALSE;
    }
    if (hr == S_OK)
        m_manager.PutBacks().ClearShot(shotId);
    LOG_INFO(m_log, "Clip transcode completed. : Shot=(%lld, %s)", shotId, number);
    return hr;
}

HRESULT ProxyShotTranscode::SortClips(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips)
{
    return ShotClips::Sort(pRow, pClips, m_log);
}

std::string ProxyShotTranscode::GetShotFileName(IProxyDownloadShotData* pRow)
{
    const ProxyTranscodeSettings settings = m_manager.CopySettings();
    std::string name =
        ShotClips::FileBaseName(settings.fileNameRule, settings.specifiedName, m_manager.Repository(), pRow);
    // A base such as A001,C002 becomes A001_C002. With the comma left in,
    // GetRegistTranscodeFileName would later split the recorded name into two entries.
    std::replace(name.begin(), name.end(), ',', '_');
    return name;
}

std::string ProxyShotTranscode::ShotFolder(const ProxyTranscodeSettings& settings, IProxyDownloadShotData* pRow)
{
    // AssetPath comes from the row, so the joined path is tested against the download directory
    // before anything is written there. Both callers turn the empty return into an error and stop.
    const std::string folder = util::Path::combine(settings.downloadDirectory, pRow->AssetPath());
    if (!util::Path::isInside(settings.downloadDirectory, folder))
        return "";
    // Removes "." and ".." parts and doubled separators, so the output and journal paths built on
    // this folder have one plain form.
    return QDir::cleanPath(QString::fromStdString(folder)).toStdString();
}

// Joins the clips into one file below transcode/temp without encoding them again: writes a concat
// list into the work folder, checks space and clips, then runs ffmpeg. On S_OK combinedPath names
// the joined file, and Transcode removes it together with its folder. When creating the file or
// running ffmpeg does not end with S_OK, the file is deleted here.
HRESULT ProxyShotTranscode::CombineClips(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips,
                                         std::string& combinedPath)
{
    const long long shotId = pRow->ShotID();
    auto file = NewFileOperation();
    if (!file)
        return E_FAIL;
    const ProxyTranscodeSettings settings = m_manager.CopySettings();
    const std::string shotFolder = ShotFolder(settings, pRow);
    if (shotFolder.empty())
        return MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;

    const WorkFolder folder(settings.workDirectory, ProxyTranscodeManager::kWorkFolderName);
    const HRESULT created = folder.Create();
    if (FAILED(created))
    {
        LOG_ERROR(m_log, "Failed to create work directory.(0x%08X) : ShotID=%lld, Path=%s",
                  static_cast<unsigned>(created), shotId, folder.Path().c_str());
        return MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
    }

    // One list per shot: shots joined at the same time may share their first clip.
    const std::string listPath = folder.ListFile(shotId);
    long long totalSize = 0;
    {
        // The enclosing block ends the stream's life, so the list is complete and closed before
        // ffmpeg opens it. Binary mode keeps the line ends as ToConcatLine made them.
        std::ofstream list(listPath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!list.is_open())
        {
            LOG_ERROR(m_log, "Failed to create clip list file. : ShotID=%lld, Path=%s", shotId, listPath.c_str());
            return AFW_E_FILE_ACCESS;
        }
        for (int i = 0; i < pClips->GetCount(); ++i)
        {
            const ComPtr<IProxyClipData> pClip = ClipRows::At(pClips, i);
            // An entry that yields no clip is left out of both the list and the size sum.
            if (!pClip)
                continue;
            std::string line;
            // One clip that cannot be listed ends the whole join, since leaving it out would give
            // a joined file with a gap. The stream is closed before its file is deleted.
            if (!ShotClips::ToConcatLine(util::Path::combine(settings.downloadDirectory, pClip->AssetPath()), line))
            {
                LOG_ERROR(m_log, "Clip path cannot be listed. : ShotID=%lld, Path=%s", shotId, pClip->AssetPath());
                list.close();
                file->DeleteFile(listPath.c_str());
                return AFW_E_FILE_ACCESS;
            }
            list << line;
            list.flush();
            totalSize += pClip->ContentSize();
        }
    }

    const std::string tempDirectory = util::Path::combine(shotFolder, "transcode/temp");
    // Noted before the folder is made, so that a program ending at any later step still leaves a
    // record of what to remove.
    NoteOutputs(folder, shotId, {{OutputJournal::Kind::Folder, tempDirectory}});
    if (file->IsExistDirectory(tempDirectory.c_str()) != S_OK)
    {
        const HRESULT hr = file->CreateDirectory(tempDirectory.c_str());
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to create transcode directory.(0x%08X) : ShotID=%lld, Path=%s",
                      static_cast<unsigned>(hr), shotId, tempDirectory.c_str());
            file->DeleteFile(listPath.c_str());
            return MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
        }
    }
    // Copied streams make the joined file about as large as its clips together: three clips of 4
    // GB ask for 12 GB here. Exactly enough space passes.
    if (util::Dirve::getEnableSize(tempDirectory.c_str()) < totalSize)
        return MODEL_E_STORAGE_LESS_TRANSCODE;
    // Runs before ffmpeg, so clips that fail the check cost no join. The list is of no further use
    // then and is deleted.
    HRESULT hr = ShotClips::CheckWhole(settings.downloadDirectory, pRow, pClips, m_log);
    if (FAILED(hr))
    {
        file->DeleteFile(listPath.c_str());
        return hr;
    }

    combinedPath = util::Path::combine(tempDirectory,
                                       GetShotFileName(pRow) + "." + util::Path::toFolderName(pRow->Format()));
    if (file->IsExistFile(combinedPath.c_str()) == S_OK)
        file->DeleteFile(combinedPath.c_str());
    // Creating the empty file first shows that the folder can be written, so such a fault is
    // reported as a folder error and not as an ffmpeg one. An older file of the same name has been
    // deleted just before.
    hr = file->CreateFile(combinedPath.c_str());
    if (hr != S_OK)
    {
        LOG_ERROR(m_log, "Failed to create file. : ShotID=%lld, Path=%s", shotId, combinedPath.c_str());
        hr = MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
    }
    else if (file->IsExistFile(settings.ffmpegPath.c_str()) != S_OK)
    {
        LOG_ERROR(m_log, "Not found ffmpeg. : ShotID=%lld, Path=%s", shotId, settings.ffmpegPath.c_str());
        hr = MODEL_E_NOT_FOUND;
    }
    else
    {
        // The output file already exists by now, so -y is needed to let ffmpeg overwrite it
        // without asking. With -safe 0 the concat reader accepts the absolute paths in the list,
        // and -c copy joins the streams without encoding.
        TranscodeFfmpegRunner runner(m_log, [this] { return IsStopRequested(); });
        hr = runner
                 .Run(settings.ffmpegPath,
                      {"-y", "-f", "concat", "-safe", "0", "-i", listPath, "-loglevel", "error", "-c", "copy",
                       combinedPath},
                      shotId, false)
                 .hr;
        hr = FfmpegRunner::ChargeToFolder(hr, settings.downloadDirectory, tempDirectory, shotId, m_log);
    }

    // Deleted after success, failure and cancel alike. A failure to delete is only logged and
    // leaves hr alone, because the joined file does not depend on it.
    HRESULT deleted = file->DeleteFile(listPath.c_str());
    if (FAILED(deleted))
        LOG_WARN(m_log, "Failed to delete clip list file.(0x%08X) : ShotID=%lld, Path=%s",
                 static_cast<unsigned>(deleted), shotId, listPath.c_str());
    // Compares with S_OK rather than using FAILED, so that a cancelled join also loses its partial
    // file.
    if (hr != S_OK)
    {
        deleted = file->DeleteFile(combinedPath.c_str());
        if (FAILED(deleted))
            LOG_WARN(m_log, "Failed to delete transcoded clip file.(0x%08X) : ShotID=%lld, Path=%s",
                     static_cast<unsigned>(deleted), shotId, combinedPath.c_str());
    }
    return hr;
}

// Makes the output file or files of the run. The order matters: the input decides whether a
// temporary folder is involved, a free name must be found before the journal can note it, and the
// note must be written before ffmpeg starts. Whatever is not S_OK after the playlist check has its
// outputs removed again.
HRESULT ProxyShotTranscode::Transcode(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips)
{
    const long long shotId = pRow->ShotID();
    // Other enum values must stop here, because the switch further down has no arguments for them
    // and ffmpeg would be started with an empty list.
    if (m_transType != TransType::HLS && m_transType != TransType::MP4 && m_transType != TransType::MXF)
        return E_INVALIDARG;
    auto file = NewFileOperation();
    if (!file)
        return E_FAIL;
    const ProxyTranscodeSettings settings = m_manager.CopySettings();
    const std::string shotFolder = ShotFolder(settings, pRow);
    if (shotFolder.empty())
    {
        LOG_ERROR(m_log, "Failed to create transcode directory.(0x%08X) : ShotID=%lld, Path=%s",
                  static_cast<unsigned>(E_INVALIDARG), shotId, pRow->AssetPath());
        return MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
    }
    const std::string transcodeDirectory = util::Path::combine(shotFolder, "transcode");

    std::string input;
    bool temporary = false;
    const std::string fileName = pRow->FileName();
    // The shot's own file is used directly when it lies in the shot folder. An empty name, a name
    // with a slash or a missing file leads to joining the clips instead.
    if (!fileName.empty() && IsPlainName(fileName) &&
        file->IsExistFile(util::Path::combine(shotFolder, fileName).c_str()) == S_OK)
    {
        input = util::Path::combine(shotFolder, fileName);
    }
    else
    {
        const HRESULT hr = CombineClips(pRow, pClips, input);
        // S_FALSE must end the run too: after a cancelled join the file that input names has been
        // deleted.
        if (hr != S_OK)
            return hr;
        temporary = true;
    }

    long long totalSize = 0;
    for (int i = 0; i < pClips->GetCount(); ++i)
    {
        if (const ComPtr<IProxyClipData> pClip = ClipRows::At(pClips, i))
            totalSize += pClip->ContentSize();
    }
    // The output is estimated at the size of all clips together. When the clips were joined, that
    // file already exists at this point, so the space asked for here comes on top of it.
    if (util::Dirve::getEnableSize(transcodeDirectory.c_str()) < totalSize)
        return MODEL_E_STORAGE_LESS_TRANSCODE;

    if (file->IsExistDirectory(transcodeDirectory.c_str()) != S_OK)
    {
        const HRESULT created = file->CreateDirectory(transcodeDirectory.c_str());
        if (FAILED(created))
        {
            LOG_ERROR(m_log, "Failed to create transcode directory.(0x%08X) : ShotID=%lld, Path=%s",
                      static_cast<unsigned>(created), shotId, transcodeDirectory.c_str());
            return MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
        }
    }

    auto exists = [&](const std::string& name) {
        return file->IsExistFile(util::Path::combine(transcodeDirectory, name).c_str()) == S_OK;
    };
    const std::string name = GetShotFileName(pRow);
    // The loop avoids a file called exactly like the base without extension; the block after it
    // avoids earlier outputs of the same format. With A.mp4 and A_1.mp4 present and no file A, the
    // base becomes A_2. Earlier outputs are kept this way, and ffmpeg, run here without -y, does
    // not meet an existing file.
    std::string base = name;
    for (int n = 1; exists(base); ++n)
        base = name + "_" + std::to_string(n);
    const std::string ext = ExtensionOf(m_transType);
    if (exists(base + ext))
    {
        int m = 1;
        while (exists(base + "_" + std::to_string(m) + ext))
            ++m;
        base += "_" + std::to_string(m);
    }
    const std::string out = util::Path::combine(transcodeDirectory, base);
    std::vector<OutputJournal::Entry> outputs = {{OutputJournal::Kind::File, out + ext}};
    // HLS writes a row of numbered .m2ts files next to the playlist. Their number is not known
    // yet, so the common base path is noted in place of single names.
    if (m_transType == TransType::HLS)
        outputs.push_back({OutputJournal::Kind::Segments, out});
    // Repeats the folder that CombineClips noted, so that this list names everything the run
    // leaves behind.
    if (temporary)
        outputs.push_back({OutputJournal::Kind::Folder, util::Path::combine(shotFolder, "transcode/temp")});
    NoteOutputs(WorkFolder(settings.workDirectory, ProxyTranscodeManager::kWorkFolderName), shotId, outputs);

    HRESULT hr = S_OK;
    if (file->IsExistFile(settings.ffmpegPath.c_str()) != S_OK)
    {
        LOG_ERROR(m_log, "Not found ffmpeg. : ShotID=%lld, Path=%s", shotId, settings.ffmpegPath.c_str());
        hr = MODEL_E_NOT_FOUND;
    }
    else
    {
        std::vector<std::string> arguments;
        switch (m_transType)
        {
        case TransType::HLS:
            // Segments are about ten seconds long, cut at key frames because the video is copied.
            // The event type keeps every segment in the playlist, which CheckPlaylist and
            // RemoveOutputs rely on to find them. Only the segment name is a pattern, so only
            // there are percent signs doubled.
            arguments = {"-i", input, "-loglevel", "error", "-c:v", "copy", "-c:a", "copy", "-f", "hls",
                         "-hls_time", "10", "-hls_playlist_type", "event", "-hls_segment_filename",
                         EscapePercent(out) + "_%4d.m2ts", out + ".m3u8"};
            break;
        case TransType::MP4:
            arguments = {"-i", input, "-loglevel", "error", "-c:v", "copy", "-c:a", "copy", out + ".mp4"};
            break;
        case TransType::MXF:
            // No codec is named, so ffmpeg encodes with its defaults for MXF, while the other two
            // formats copy the streams.
            arguments = {"-i", input, "-loglevel", "error", out + ".mxf"};
            break;
        default:
            break;
        }
        TranscodeFfmpegRunner runner(m_log, [this] { return IsStopRequested(); });
        const auto outcome = runner.Run(settings.ffmpegPath, arguments, shotId, true);
        const HRESULT charged =
            FfmpegRunner::ChargeToFolder(outcome.hr, settings.downloadDirectory, transcodeDirectory, shotId, m_log);
        if (outcome.judged)
            return charged;
        hr = charged;
    }

    m_result.fileName = base + ext;
    m_result.transType = m_transType;
    if (temporary)
    {
        const std::string tempDirectory = util::Path::combine(shotFolder, "transcode/temp");
        // The joined input has served its purpose whether ffmpeg succeeded or not. Failing to
        // remove it is logged and does not change the outcome.
        const HRESULT removed = file->RemoveDirectory(tempDirectory.c_str());
        if (FAILED(removed))
            LOG_WARN(m_log, "Failed to delete clip temp combine file.(0x%08X) : ShotID=%lld, Path=%s",
                     static_cast<unsigned>(removed), shotId, input.c_str());
    }
    if (m_transType == TransType::HLS)
        hr = CheckPlaylist(transcodeDirectory, out, hr);
    // The journal note stays in place on success. The manager drops it once the row records the
    // file, so a program that ends in between can still sort the output out at its next start.
    if (hr == S_OK)
        return S_OK;
    // Reached by a cancel as well as by a failure. The files go first and the note second: in the
    // other order, a program ending in between would leave files that no note names.
    RemoveOutputs(transcodeDirectory, out, ext, shotId);
    OutputJournal(WorkFolder(settings.workDirectory, ProxyTranscodeManager::kWorkFolderName)).Drop(shotId);
    return hr;
}

// Needs at least one entry, because the warning reads the front of the list. A failed note does
// not stop the transcode; the clean-up at the next start then has no entry from this call.
void ProxyShotTranscode::NoteOutputs(const WorkFolder& folder, long long shotId,
                                     const std::vector<OutputJournal::Entry>& outputs)
{
    // Found at the next start when the program ends before the outcome is recorded.
    const HRESULT hr = OutputJournal(folder).Note(shotId, outputs);
    if (FAILED(hr))
        LOG_WARN(m_log, "Failed to note transcoded clip file.(0x%08X) : ShotID=%lld, Path=%s",
                 static_cast<unsigned>(hr), shotId, outputs.front().path.c_str());
}

// Finds a disk that filled up while ffmpeg wrote: a listed segment that exists but is empty turns
// the outcome into the storage error, whatever hr was, a cancel included. A segment that cannot be
// found does not count, and without a readable playlist hr comes back unchanged.
HRESULT ProxyShotTranscode::CheckPlaylist(const std::string& transcodeDirectory, const std::string& out, HRESULT hr)
{
    std::ifstream playlist(out + ".m3u8");
    if (!playlist.is_open())
    {
        LOG_WARN(m_log, "Failed to open file. Path=%s.m3u8", out.c_str());
        return hr;
    }
    std::string line;
    while (std::getline(playlist, line))
    {
        // Lines that start with # are playlist tags; the others are taken as segment names
        // relative to the transcode directory.
        if (!line.empty() && line[0] == '#')
            continue;
        struct stat status = {};
        const std::string segment = util::Path::combine(transcodeDirectory, line);
        if (::stat(segment.c_str(), &status) == 0 && status.st_size <= 0)
            return MODEL_E_STORAGE_LESS_TRANSCODE;
    }
    return hr;
}

// For HLS the playlist is read for its segment names before it is deleted, since nothing else
// lists them. If it cannot be opened, the segments stay and only the deletion of the playlist is
// tried.
void ProxyShotTranscode::RemoveOutputs(const std::string& transcodeDirectory, const std::string& out,
                                       const std::string& ext, long long shotId)
{
    auto file = NewFileOperation();
    if (!file)
        return;
    if (m_transType == TransType::HLS)
    {
        std::ifstream playlist(out + ".m3u8");
        if (!playlist.is_open())
        {
            LOG_WARN(m_log, "Failed to open file. Path=%s.m3u8", out.c_str());
        }
        else
        {
            std::string line;
            while (std::getline(playlist, line))
            {
                // Only segment names next to the playlist are deleted.
                if (!line.empty() && line[0] != '#' && IsPlainName(line))
                    file->DeleteFile(util::Path::combine(transcodeDirectory, line).c_str());
            }
        }
    }
    // For HLS this is the playlist itself. Its stream was local to the block above and is closed
    // by now.
    const HRESULT hr = file->DeleteFile((out + ext).c_str());
    if (FAILED(hr))
        LOG_WARN(m_log, "Failed to delete transcoded clip file.(0x%08X) : ShotID=%lld, Path=%s",
                 static_cast<unsigned>(hr), shotId, out.c_str());
}

} // namespace Trellick::Model::Service
