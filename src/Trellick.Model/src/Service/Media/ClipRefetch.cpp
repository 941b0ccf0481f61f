/*
 * Goes through a shot's clips, compares each downloaded file with its row and lets ffmpeg read the
 * files whose size settles nothing. A clip that fails loses its file and has its row reset, and
 * after the loop the shot is reopened once if at least one clip was put back. Failed updates are
 * logged and do not end the pass. The stop callback is asked before each clip and is also handed
 * to the ffmpeg run.
 */
#include "Service/Media/ClipRefetch.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#include "Path.h"
#include "Service/Media/FfmpegRunner.h"
#include "Service/Util/ClipRows.h"
#include "Trellick/Model/ModelResult.h"
#include "comptr.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

// What ffmpeg prints of a file that is no readable media: a page or an empty
// body in place of the video, a body cut short. Any other line (a broken
// ffmpeg, a full disk) says nothing of the file.
constexpr const char* kUnreadableTexts[] = {
    "moov atom not found",
    "Invalid data found",
    "partial file",
    "error reading header",
};

} // namespace

ClipRefetch::ClipRefetch(const std::string& ffmpegPath, const std::string& downloadDirectory,
                         IProxyRepository* pRepository, std::function<bool()> isStopRequested,
                         appfw::logging::LoggerHelper& log)
    : m_ffmpegPath(ffmpegPath), m_downloadDirectory(downloadDirectory), m_pRepository(pRepository),
      m_isStopRequested(std::move(isStopRequested)), m_log(log)
{
}

int ClipRefetch::Run(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips)
{
    const long long shotId = pRow->ShotID();
    int count = 0;
    for (int i = 0; pClips != nullptr && i < pClips->GetCount(); ++i)
    {
        // A stop leaves only the loop: clips already put back are still counted, and their shot is
        // still reopened below.
        if (m_isStopRequested && m_isStopRequested())
            break;
        ComPtr<IProxyClipData> pClip = ClipRows::At(pClips, i);
        if (!pClip || pClip->Status() != ClipStatus::Downloaded)
            continue;
        const std::string path = util::Path::combine(m_downloadDirectory, pClip->AssetPath());
        // A path that leads out of the download directory is passed over, because PutBack would
        // delete the file it names.
        if (!util::Path::isInside(m_downloadDirectory, path))
            continue;
        const QFileInfo file(QString::fromStdString(path));
        const long long size = file.exists() ? file.size() : -1;
        const bool stated = pClip->ContentSize() > 0;
        // ffmpeg runs last, and only for a file that exists and does not contradict a stated size.
        // With 5000 stated and 4200 on disk the clip is put back at once; with 0 stated, the same
        // file goes to ffmpeg.
        if (size < 0 || (stated && size != pClip->ContentSize()) || IsUnreadable(path, shotId))
        {
            PutBack(pClip, path, shotId);
            ++count;
        }
    }
    if (count > 0)
        ReopenShot(shotId);
    return count;
}

bool ClipRefetch::IsUnreadable(const std::string& path, long long shotId)
{
    // Read through to the end without writing anything: a body cut short
    // shows only where its data ends.
    const std::vector<std::string> arguments = {"-nostdin", "-v", "error", "-i", "file:" + path,
                                                "-map", "0", "-c", "copy", "-f", "null", "-"};
    const auto judge = [](const std::string& line) {
        for (const char* text : kUnreadableTexts)
        {
            if (line.find(text) != std::string::npos)
                return MODEL_E_FFMPEG_INVALID_DATA;
        }
        return S_OK;
    };
    const FfmpegRunner::Outcome outcome =
        FfmpegRunner::RunJudged(m_ffmpegPath, arguments, judge, m_isStopRequested, shotId, m_log);
    // The code alone is not enough: judged shows that it came from ffmpeg's own lines, so a run
    // that failed for another reason leaves the clip in place.
    return outcome.judged && outcome.hr == MODEL_E_FFMPEG_INVALID_DATA;
}

// The file goes before the row is written. If the program ends in between, the row still says
// Downloaded while its file is missing, which a later Run sees as size -1 and puts back again.
void ClipRefetch::PutBack(IProxyClipData* pClip, const std::string& path, long long shotId)
{
    LOG_WARN(m_log, "Clip file is not the service's; it is fetched again. : ShotID=%lld, ClipID=%lld, Path=%s, "
             "ContentSize=%lld", shotId, pClip->Id(), path.c_str(), pClip->ContentSize());
    if (QFile::exists(QString::fromStdString(path)) && !QFile::remove(QString::fromStdString(path)))
        LOG_WARN(m_log, "Failed to remove clip file. : ShotID=%lld, Path=%s", shotId, path.c_str());
    pClip->SetStatus(ClipStatus::None);
    pClip->SetDownloadSize(0);
    pClip->SetContentSize(0);
    const ProxyClipDataProperty properties[] = {ProxyClipDataProperty::Status, ProxyClipDataProperty::DownloadSize,
                                                ProxyClipDataProperty::ContentSize};
    const HRESULT hr = m_pRepository->UpdateClip(pClip->Id(), pClip, properties, 3);
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update clip.(0x%08X) : ShotID=%lld, ClipID=%lld", static_cast<unsigned>(hr),
                  shotId, pClip->Id());
}

void ClipRefetch::ReopenShot(long long shotId)
{
    ComPtr<IProxyShotData> pShot;
    // A shot in any status but Downloaded is left as it is.
    if (m_pRepository->GetShot(shotId, &pShot) != S_OK || !pShot || pShot->Status() != ShotStatus::Downloaded)
        return;
    pShot->SetStatus(ShotStatus::None);
    const HRESULT hr = m_pRepository->UpdateShot(shotId, pShot, ProxyShotDataProperty::Status);
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update shot status.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
}

} // namespace Trellick::Model::Service
