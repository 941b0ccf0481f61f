/*
 * Runs one refresh of the shot list on the calling thread, between a start and a finish
 * notification to the view. The feed page is read again after each failure until a read succeeds
 * or the token is cancelled. The view then gets a total, and each entry becomes a row followed by
 * a thumbnail check. An entry whose row cannot be built is skipped after a pause, not tried again,
 * and does not change the result.
 */
#include "Controller/ShotList/ServiceShotList.h"

#include <QFileInfo>
#include <thread>

#include "Controller/ShotList/ShotListQuery.h"
#include "ZephrantUtil.h"
#include "appfw/net/NetworkErrors.h"

namespace Trellick {

namespace {

constexpr auto kPauseAfterFailure = std::chrono::milliseconds(1000);
constexpr auto kPauseSlice = std::chrono::milliseconds(10);

} // namespace

void ServiceShotList::Refresh(const ShotFilterSettings& filter, util::StdCancellationToken& token)
{
    LOG_INFO(m_logger, "Shot list update start.");
    m_pViewController->NotifyShotListUpdateStart();
    // Set after the start notification and cleared after the finish one, so IsUpdating() still
    // answers true while the view handles the finish.
    m_isUpdating = true;
    const HRESULT hr = UpdateShotList(filter, token);
    m_pViewController->NotifyShotListUpdateFinish(hr);
    m_isUpdating = false;
    LOG_INFO(m_logger, "Shot list update finished.");
}

// Waits in short slices so that a cancelled refresh does not sit out the pause.
void ServiceShotList::PauseAfterFailure(HRESULT hr, const util::StdCancellationToken& token)
{
    // A timed-out request has already spent time waiting, so the next attempt follows at once.
    if (hr == appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT)
        return;
    if (m_pause)
    {
        m_pause(kPauseAfterFailure, token);
        return;
    }
    // The steady clock keeps the pause at about a second even when the system time is changed; a
    // cancellation is noticed after roughly one slice of 10 ms.
    const auto deadline = std::chrono::steady_clock::now() + kPauseAfterFailure;
    while (!token.IsCancellationRequested() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPauseSlice);
}

HRESULT ServiceShotList::UpdateShotList(const ShotFilterSettings& filter, util::StdCancellationToken& token)
{
    const ShotListQuery query(filter);
    const auto cancelled = [&token] { return token.IsCancellationRequested(); };
    std::vector<ComPtr<SDK::IShotEntryElement>> entries;
    int total = 0;
    bool hasNext = false;
    for (;;)
    {
        // A cancellation during the pause ends here, before another request is sent.
        if (token.IsCancellationRequested())
            return S_OK;
        // Drops what a failed read may have handed over, so that the next attempt starts from an
        // empty list.
        entries.clear();
        const HRESULT hr = query.Read(m_pWebService, cancelled, &total, entries, &hasNext);
        if (SUCCEEDED(hr))
            break;
        LOG_WARN(m_logger, "[0x%08X] Failed to get shot list from Zephrant server.", static_cast<unsigned>(hr));
        PauseAfterFailure(hr, token);
    }
    const int count = static_cast<int>(entries.size());
    // The panel lists one page per hundred shots: the total it gets is one
    // that the pages read can hold, not any number the service sends.
    m_pViewController->SetTotalShotCount(query.ShownTotal(total, count, hasNext));

    for (const ComPtr<SDK::IShotEntryElement>& pEntry : entries)
    {
        if (token.IsCancellationRequested())
            return S_FALSE;
        ShotInfo shot{};
        const HRESULT hr = m_assembly.GetShotInfo(pEntry, shot);
        if (FAILED(hr))
        {
            LOG_WARN(m_logger, "[0x%08X] Failed to get shot information.", static_cast<unsigned>(hr));
            PauseAfterFailure(hr, token);
            continue;
        }
        m_pViewController->AddShot(shot);
        RequestThumbnail(pEntry, shot);
    }
    return S_OK;
}

// A thumbnail on disk that is empty (or unreadable) is removed and fetched again.
void ServiceShotList::RequestThumbnail(SDK::IShotEntryElement* pEntry, const ShotInfo& shot)
{
    const bool onDisk =
        !shot.ThumbnailPath.empty() && m_pFileOperation->IsExistFile(shot.ThumbnailPath.c_str()) == S_OK;
    if (onDisk)
    {
        // Existence alone is not enough: a file of zero bytes would otherwise keep the thumbnail
        // from being fetched again.
        const QFileInfo file(QString::fromStdString(shot.ThumbnailPath));
        if (file.isFile() && file.size() > 0)
            return;
    }
    SDK::IEntryLinkElement* pIcon = pEntry->GetIcon();
    const std::string address = pIcon != nullptr && pIcon->GetSrc() != nullptr ? pIcon->GetSrc() : "";
    const std::string fileName = Model::Service::ZephrantUtil::MakeThumbnailFileName(pEntry);
    // The old file goes before the request is added. Its path was built from the same file name,
    // so deleting it later could remove the newly fetched thumbnail.
    if (onDisk)
        m_pFileOperation->DeleteFile(shot.ThumbnailPath.c_str());
    m_pThumbnailDownloadManager->AddDownloadRequest(ShotInfoAssembly::ParseShotNumber(pEntry), address.c_str(), fileName.c_str());
}

} // namespace Trellick
