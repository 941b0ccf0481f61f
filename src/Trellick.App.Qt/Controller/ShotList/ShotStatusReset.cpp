/*
 * Resets the statuses shown for one page of shots. The whole page is read from the web service
 * first; then each entry goes from its title to a shot number, to its record in the repository,
 * and through the gate, which is handed the session and the call that updates the view.
 */
#include "Controller/ShotList/ShotStatusReset.h"

#include "Controller/ShotList/ShotListQuery.h"
#include "ModelUtil.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"

namespace Trellick {

using Trellick::Model::Repository::IProxyShotData;

// The page is the one the status monitor's refresh reads, so the shots shown
// are the ones reset.
HRESULT ShotStatusReset::Run(const ShotFilterSettings& filter, unsigned long long session,
                             const util::StdCancellationToken& token)
{
    const ShotListQuery query(filter);
    std::vector<ComPtr<SDK::IShotEntryElement>> entries;
    int total = 0;
    const HRESULT hr = query.Read(
        m_pWebService, [&token] { return token.IsCancellationRequested(); }, &total, entries);
    // No status has been touched yet, so a failed read leaves the view as it was.
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "[0x%08X] Failed to get shot list from server.", static_cast<unsigned>(hr));
        return hr;
    }
    if (entries.empty())
        return S_FALSE;

    // Taken once, so that all names of this run are built with the same URL.
    const std::string url = m_networkSettings.Get().URL;
    const auto show = [this](int shotNumber, ShotStatus status) {
        m_pViewController->SetShotStatus(shotNumber, status);
    };
    for (const ComPtr<SDK::IShotEntryElement>& pEntry : entries)
    {
        if (token.IsCancellationRequested())
            return S_FALSE;
        int shotNumber = 0;
        // An entry whose title gives no shot number is passed over; it does not end the run.
        if (!Model::ModelUtil::ReadShotNumber(pEntry->GetTitle(), shotNumber))
            continue;
        ComPtr<IProxyShotData> pShot;
        const std::string name = Model::Repository::RepositoryUtil::MakeProxyShotName(url.c_str(), pEntry->GetTitle());
        // A shot without a record has nothing that could stop the run, so it goes on to the reset.
        if (m_pRepository->GetShot(name.c_str(), &pShot) == S_OK && pShot)
        {
            const Model::Repository::ShotStatus status = pShot->Status();
            if (pShot->SuspendFlag() || status == Model::Repository::ShotStatus::Downloaded ||
                status == Model::Repository::ShotStatus::Downloading)
                return S_FALSE;
        }
        // Downloading that started again shows its own statuses from here on.
        if (!m_statusResetGate.ShowReset(session, shotNumber, show))
            return S_FALSE;
    }
    return S_OK;
}

} // namespace Trellick
