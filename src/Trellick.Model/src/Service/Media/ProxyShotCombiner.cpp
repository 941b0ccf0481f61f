/*
 * Joins the clip files of one shot into a single file by handing ffmpeg a list of their paths. A
 * run goes from OnRun to CombineShot, which reads the shot's row and clips, sorts and checks them,
 * and only then lets CombineClips write the list, claim an output name and run ffmpeg. A failed
 * check or combine passes through FetchBadClipsAgain, which settles the code that is reported. The
 * outcome gathers in result, which OnStart resets, so shotId and manual must be set before the
 * task starts.
 */
#include "Service/Media/ProxyShotCombiner.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <vector>

#include "Path.h"
#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "Service/ClipCheck/ClipRefetch.h"
#include "Service/Media/DownloadShotRow.h"
#include "Service/Media/FfmpegRunner.h"
#include "Service/Media/OutputJournal.h"
#include "Service/Media/ProxyCombineManager.h"
#include "Service/Media/ShotClips.h"
#include "Service/Media/WorkFolder.h"
#include "Service/Util/ClipRows.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"
#include "comptr.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

ProxyShotCombiner::ProxyShotCombiner(ProxyCombineManager& manager, const char* name)
    : AsyncTaskBase(name != nullptr ? name : "ProxyShotCombiner"), m_manager(manager)
{
}

ProxyShotCombiner::~ProxyShotCombiner()
{
    // Stopped here, while the members still exist: OnRun uses m_manager, result and m_toolMessage,
    // which are gone by the time the base destructor runs.
    Stop(-1);
}

HRESULT ProxyShotCombiner::OnStart()
{
    result = CombineResult();
    // Stays -1 until CombineShot has read the row, so a failure before that is logged with -1 and
    // not with the requested shot.
    result.shotId = -1;
    result.manual = manual;
    return S_OK;
}

HRESULT ProxyShotCombiner::OnStop()
{
    return S_OK;
}

HRESULT ProxyShotCombiner::OnRun()
{
    LOG_INFO(m_log, "Start shot combine. : ShotID=%lld", shotId);
    result.hr = CombineShot(shotId);
    // FAILED holds only for negative codes. A cancel is S_FALSE (1) and would pass as success
    // without its own branch.
    if (FAILED(result.hr))
        LOG_ERROR(m_log, "Failed to combine shot.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(result.hr),
                  result.shotId, result.shotNumber.c_str());
    else if (result.hr == S_FALSE)
        LOG_INFO(m_log, "Cancel to shot combine : Shot=%lld(%s)", result.shotId, result.shotNumber.c_str());
    else
        LOG_INFO(m_log, "Finish to shot combine : Shot=%lld(%s)", result.shotId, result.shotNumber.c_str());
    return result.hr;
}

HRESULT ProxyShotCombiner::CombineShot(long long id)
{
    // OnStart resets result but not this member. Words left from an earlier shot could otherwise
    // be reported by FetchBadClipsAgain as this shot's failure.
    m_toolMessage.clear();
    IProxyRepository* pRepository = m_manager.GetRepository();
    if (pRepository == nullptr)
        return MODEL_E_INVALID_STATE;

    ComPtr<IProxyDownloadShotData> pRow;
    HRESULT hr = DownloadShotRow::Read(pRepository, id, m_log, pRow);
    if (FAILED(hr))
        return hr;
    result.shotId = id;
    result.shotNumber = ProxyDownloadShotData::GetShotNumber(pRow);
    const char* number = result.shotNumber.c_str();

    ComPtr<IRepositoryDataList> pClips;
    hr = pRepository->GetClips(pRow->ShotID(), &pClips);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query download shot.(0x%08X) : Shot=(%lld, %s)", static_cast<unsigned>(hr), id,
                  number);
        return hr;
    }
    // A shot without clips ends as a success, but with result.fileName empty because no file was
    // made.
    if (!pClips || pClips->GetCount() == 0)
    {
        LOG_WARN(m_log, "Download shot does not contain clips.(0x%08X) : Shot=(%lld, %s)", static_cast<unsigned>(hr),
                 id, number);
        return S_OK;
    }

    // The list file takes the clips in the order they have after this step, and ffmpeg joins them
    // in list order.
    hr = SortClips(pRow, pClips);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to sort clips.(0x%08X) : Shot=(%lld, %s)", static_cast<unsigned>(hr), id, number);
        return hr;
    }
    hr = ShotClips::CheckWhole(m_manager.GetCombineSettings().downloadDirectory, pRow, pClips, m_log);
    if (SUCCEEDED(hr))
    {
        hr = CombineClips(pRow, pClips);
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to combine clips.(0x%08X) : Shot=(%lld, %s)", static_cast<unsigned>(hr), id,
                      number);
            // CombineClips sets a name only for S_OK and S_FALSE, so a failed combine reports the
            // name already on the row. A failed check leaves the name empty.
            result.fileName = pRow->FileName();
        }
    }
    // A failed check and a failed combine both end here. A cancel is not a failure, so it puts no
    // clips back.
    if (FAILED(hr))
        return FetchBadClipsAgain(pRow, pClips, hr);
    // Must return before ClearShot: a canceled run has not shown that the clips are good.
    if (hr == S_FALSE)
    {
        LOG_WARN(m_log, "Clip combine canceled. : Shot=(%lld, %s)", id, number);
        return S_FALSE;
    }
    // The shot's clips were good: a later put-back of one starts a new count.
    m_manager.PutBacks().ClearShot(id);
    LOG_INFO(m_log, "Clip combine completed. : Shot=(%lld, %s)", id, number);
    return S_OK;
}

HRESULT ProxyShotCombiner::FetchBadClipsAgain(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips, HRESULT hr)
{
    const ProxyCombineSettings settings = m_manager.GetCombineSettings();
    ClipRefetch refetch(settings.downloadDirectory, m_manager.GetRepository(), m_manager.PutBacks(),
                        [this] { return IsStopRequested(); }, m_log);
    const int count = refetch.Run(pRow, pClips);
    if (count > 0)
        LOG_WARN(m_log, "Clips are fetched again on the next request of the shot. : ShotID=%lld, Clips=%d",
                 pRow->ShotID(), count);
    // Tested first, so the held code replaces hr even when clips were put back in this same call.
    if (refetch.HeldCode() != S_OK)
        return refetch.HeldCode();
    // Every clip is as the service sent it: what ffmpeg could not do is its
    // own failure, not the original file's.
    const bool toolsWords = hr == MODEL_E_FFMPEG_INVALID_DATA || hr == MODEL_E_FFMPEG_UNEXPECTED;
    // With MODEL_E_FFMPEG_INVALID_DATA, a message and count 0, the result becomes
    // MODEL_E_FFMPEG_FAILED with ffmpeg's words. With count 2 the same code is returned unchanged,
    // since the clips put back account for it.
    if (count > 0 || !toolsWords || m_toolMessage.empty())
        return hr;
    result.toolMessage = m_toolMessage;
    return MODEL_E_FFMPEG_FAILED;
}

HRESULT ProxyShotCombiner::SortClips(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips)
{
    return ShotClips::Sort(pRow, pClips, m_log);
}

std::string ProxyShotCombiner::GetShotFileName(IProxyDownloadShotData* pRow)
{
    const ProxyCombineSettings settings = m_manager.GetCombineSettings();
    // Only the base of the name: CombineClips adds the number and the extension.
    return ShotClips::FileBaseName(settings.fileNameRule, settings.specifiedName, m_manager.GetRepository(), pRow);
}

HRESULT ProxyShotCombiner::CombineClips(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips)
{
    std::shared_ptr<appfw::io::IFileOperation> pFile;
    try
    {
        pFile = Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
    }
    catch (const std::exception& e)
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to create file operation.(%s) : ShotID=%lld", static_cast<unsigned>(E_FAIL),
                  e.what(), pRow->ShotID());
        return E_FAIL;
    }
    // One copy serves the clip paths, the output folder and the ffmpeg path, so a change of
    // settings during a long run cannot mix two directories.
    const ProxyCombineSettings settings = m_manager.GetCombineSettings();
    const long long id = pRow->ShotID();

    const WorkFolder folder(settings.workDirectory, ProxyCombineManager::kWorkFolderName);
    if (FAILED(folder.Create()))
    {
        LOG_ERROR(m_log, "Failed to create work directory.(0x%08X) : ShotID=%lld, Path=%s",
                  static_cast<unsigned>(MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE), id, folder.Path().c_str());
        return MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
    }

    // One list per shot: shots combined at the same time may share their first clip.
    const std::string listPath = folder.ListFile(id);
    // Built in memory first, so a refused clip ends the combine before any list file exists.
    std::string list;
    for (int i = 0; i < pClips->GetCount(); ++i)
    {
        ComPtr<IProxyClipData> pClip = ClipRows::At(pClips, i);
        const std::string clipPath =
            util::Path::combine(settings.downloadDirectory, pClip ? pClip->AssetPath() : "");
        std::string line;
        // One refused clip fails the whole shot, since leaving it out would give a file with a
        // gap. The path is made absolute because the concat demuxer resolves relative paths
        // against the list's own folder, which is not the download directory. The last test also
        // fills line.
        if (!pClip || !util::Path::isInside(settings.downloadDirectory, clipPath) ||
            !ShotClips::ToConcatLine(QFileInfo(QString::fromStdString(clipPath)).absoluteFilePath().toStdString(), line))
        {
            LOG_ERROR(m_log, "Refused clip file name. : ShotID=%lld, Path=%s", id, clipPath.c_str());
            LOG_ERROR(m_log, "Failed to create clip list file. : ShotID=%lld, Path=%s", id, listPath.c_str());
            return AFW_E_FILE_ACCESS;
        }
        list += line;
    }
    {
        QFile listFile(QString::fromStdString(listPath));
        if (!listFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        {
            LOG_ERROR(m_log, "Failed to create clip list file. : ShotID=%lld, Path=%s", id, listPath.c_str());
            return AFW_E_FILE_ACCESS;
        }
        // QFile buffers its writes, so a full disk may show only at the flush; both results count.
        const bool written = listFile.write(list.data(), static_cast<qint64>(list.size())) ==
                             static_cast<qint64>(list.size()) && listFile.flush();
        listFile.close();
        if (!written)
        {
            // A list cut short (a full disk) would combine only some clips.
            LOG_ERROR(m_log, "Failed to create clip list file. : ShotID=%lld, Path=%s", id, listPath.c_str());
            pFile->DeleteFile(listPath.c_str());
            return AFW_E_FILE_ACCESS;
        }
    }

    // From here on failures are kept in hr instead of returned, because the list file exists and
    // the clean-up at the end must run.
    HRESULT hr = S_OK;
    std::string outputPath;
    std::string outputName;
    const std::string shotFolder = util::Path::combine(settings.downloadDirectory, pRow->AssetPath());
    if (!util::Path::isInside(settings.downloadDirectory, shotFolder) ||
        (pFile->IsExistDirectory(shotFolder.c_str()) != S_OK && FAILED(pFile->CreateDirectory(shotFolder.c_str()))))
    {
        LOG_ERROR(m_log, "Failed to create combine directory.(0x%08X) : ShotID=%lld, Path=%s",
                  static_cast<unsigned>(MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE), id, shotFolder.c_str());
        hr = MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
    }
    else
    {
        const std::string base = GetShotFileName(pRow);
        const std::string format = util::Path::toFolderName(pRow->Format());
        outputName = base + "." + format;
        // With A.mov and A(1).mov present, n = 1 gives A(1).mov, n = 2 gives A(2).mov, and the
        // loop ends there.
        for (int n = 1; pFile->IsExistFile(util::Path::combine(shotFolder, outputName).c_str()) == S_OK; ++n)
            outputName = base + "(" + std::to_string(n) + ")." + format;
        outputPath = util::Path::combine(shotFolder, outputName);

        // Found at the next start when the program ends before the outcome is recorded.
        const HRESULT noted = OutputJournal(folder).Note(id, {{OutputJournal::Kind::File, outputPath}});
        // A missing note does not stop the combine; it only means that an interrupted output
        // cannot be found by its note.
        if (FAILED(noted))
            LOG_WARN(m_log, "Failed to note combined clip file.(0x%08X) : ShotID=%lld, Path=%s",
                     static_cast<unsigned>(noted), id, outputPath.c_str());

        // Creating the empty file claims the name before ffmpeg starts, so a later search for a
        // free name passes over it.
        if (pFile->CreateFile(outputPath.c_str()) != S_OK)
        {
            LOG_ERROR(m_log, "Failed to create file. : ShotID=%lld, Path=%s", id, outputPath.c_str());
            // Cleared so that the clean-up below does not delete a file this run did not create.
            outputPath.clear();
            hr = MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
        }
        else
        {
            // -y is needed because the output already exists as an empty file, and -safe 0 because
            // the list holds absolute paths, which the demuxer refuses by default.
            const std::vector<std::string> arguments = {"-y",       "-f",    "concat", "-safe", "0",
                                                        "-i",       listPath, "-loglevel", "error", "-c",
                                                        "copy",     outputPath};
            const FfmpegRunner::Outcome run = FfmpegRunner::Run(settings.ffmpegPath, arguments,
                                                                MODEL_E_STORAGE_LESS_COMBINE,
                                                                [this] { return IsStopRequested(); }, id, m_log);
            hr = FfmpegRunner::ChargeToFolder(run.hr, settings.downloadDirectory, shotFolder, id, m_log);
            // ChargeToFolder may replace the code. ffmpeg's words are kept only while the code is
            // still the run's own, as they would not fit another failure.
            if (FAILED(hr) && hr == run.hr)
                m_toolMessage = run.message;
            if (hr == S_OK || hr == S_FALSE)
                result.fileName = outputName;
        }
    }

    HRESULT deleted = pFile->DeleteFile(listPath.c_str());
    if (FAILED(deleted))
        LOG_WARN(m_log, "Failed to delete clip list file.(0x%08X) : ShotID=%lld, Path=%s",
                 static_cast<unsigned>(deleted), id, listPath.c_str());
    // Covers a cancel as well as a failure, so no partial output stays under a finished name. The
    // note is dropped only once the file is gone; after a failed delete it still names the
    // leftover.
    if (hr != S_OK && !outputPath.empty())
    {
        deleted = pFile->DeleteFile(outputPath.c_str());
        if (FAILED(deleted))
            LOG_WARN(m_log, "Failed to delete combined clip file.(0x%08X) : ShotID=%lld, Path=%s",
                     static_cast<unsigned>(deleted), id, outputPath.c_str());
        else
            OutputJournal(folder).Drop(id);
    }
    return hr;
}

} // namespace Trellick::Model::Service
