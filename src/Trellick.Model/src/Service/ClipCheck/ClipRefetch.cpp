/*
 * Judges each clip of a shot that is recorded downloaded by the bytes of its file, and resets
 * those that fail. Run counts each failure in ClipPutBacks, and after the loop holds the shot if
 * one clip has reached the limit, then reopens it. The rows are written clip by clip, the shot's
 * row once at the end.
 */
#include "Service/ClipCheck/ClipRefetch.h"

#include <QFile>
#include <utility>

#include "Path.h"
#include "Service/ClipCheck/ClipBytes.h"
#include "Service/ClipCheck/ClipHold.h"
#include "Service/Util/ClipRows.h"
#include "comptr.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

ClipRefetch::ClipRefetch(const std::string& downloadDirectory, IProxyRepository* pRepository, ClipPutBacks& putBacks,
                         std::function<bool()> isStopRequested, appfw::logging::LoggerHelper& log)
    : m_downloadDirectory(downloadDirectory), m_pRepository(pRepository), m_putBacks(putBacks),
      m_isStopRequested(std::move(isStopRequested)), m_log(log)
{
}

int ClipRefetch::Run(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips)
{
    const long long shotId = pRow->ShotID();
    // Cleared for each run, so that HeldCode does not report a hold from an earlier one.
    m_heldCode = S_OK;
    int count = 0;
    int mostInARow = 0;
    ClipBytes::Verdict held = ClipBytes::Verdict::Whole;
    for (int i = 0; pClips != nullptr && i < pClips->GetCount(); ++i)
    {
        // A stop ends only the loop: clips already put back are still counted, and their shot is
        // still held or reopened below.
        if (m_isStopRequested && m_isStopRequested())
            break;
        ComPtr<IProxyClipData> pClip = ClipRows::At(pClips, i);
        if (!pClip || pClip->Status() != ClipStatus::Downloaded)
            continue;
        const std::string path = util::Path::combine(m_downloadDirectory, pClip->AssetPath());
        // PutBack deletes the file at this path, so a path that leads out of the download
        // directory is skipped.
        if (!util::Path::isInside(m_downloadDirectory, path))
            continue;
        // The verdict has to come before PutBack, which removes the file and sets the ContentSize
        // it is judged against to 0.
        const ClipBytes::Verdict verdict = ClipBytes::Judge(path, pClip->ContentSize());
        if (verdict == ClipBytes::Verdict::Whole)
            continue;
        PutBack(pClip, path, shotId, ClipBytes::Describe(verdict));
        const int inARow = m_putBacks.PutBack(shotId, pClip->Id());
        // The clip with the longest row of put-backs decides the hold and its verdict; on a tie
        // the earlier clip keeps it. With counts 1, 3, 3 the second clip's verdict is used.
        if (inARow > mostInARow)
        {
            mostInARow = inARow;
            held = verdict;
        }
        ++count;
    }
    if (count == 0)
        return 0;
    // Held before it is reopened: a reopened shot that is not held is asked
    // for again by the automatic download.
    if (ClipHold::IsDue(mostInARow))
        m_heldCode = ClipHold::Hold(m_pRepository, m_putBacks, shotId, held, mostInARow, m_log);
    ReopenShot(shotId);
    return count;
}

void ClipRefetch::PutBack(IProxyClipData* pClip, const std::string& path, long long shotId, const char* reason)
{
    // Logged before the reset below, while the row still has the ContentSize that the clip was
    // judged by.
    LOG_WARN(m_log, "Clip file is not the service's; it is fetched again. : ShotID=%lld, ClipID=%lld, Path=%s, "
             "ContentSize=%lld, Reason=%s", shotId, pClip->Id(), path.c_str(), pClip->ContentSize(), reason);
    // A file that cannot be removed is only logged; the row is reset all the same.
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
    // Only a shot recorded downloaded is changed; one in another status keeps it.
    if (m_pRepository->GetShot(shotId, &pShot) != S_OK || !pShot || pShot->Status() != ShotStatus::Downloaded)
        return;
    pShot->SetStatus(ShotStatus::None);
    const HRESULT hr = m_pRepository->UpdateShot(shotId, pShot, ProxyShotDataProperty::Status);
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update shot status.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), shotId);
}

} // namespace Trellick::Model::Service
