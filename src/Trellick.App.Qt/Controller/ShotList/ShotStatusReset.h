#pragma once

#include "Controller/ControlLoop/PendingValue.h"
#include "Controller/ControlLoop/StatusResetGate.h"
#include "Controller/IViewController.h"
#include "Record/ShotFilterSettings.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/SDK/IWebService.h"
#include "Util/StdCancellationToken.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick {

// The reset of the status monitor's statuses after a stop of the downloads,
// run on the control loop's refresh worker.
class ShotStatusReset
{
public:
    ShotStatusReset(const ComPtr<SDK::IWebService>& pWebService,
                    const ComPtr<Model::Repository::IProxyRepository>& pRepository, IViewController* pViewController,
                    const PendingValue<NetworkSettings>& networkSettings, StatusResetGate& statusResetGate,
                    appfw::logging::LoggerHelper& logger)
        : m_pWebService(pWebService), m_pRepository(pRepository), m_pViewController(pViewController),
          m_networkSettings(networkSettings), m_statusResetGate(statusResetGate), m_logger(logger)
    {
    }

    // Shows status None for the shots of the page (filter) from the top down
    // to the first one that is suspended, downloading or downloaded, while no
    // downloading session began after session. S_FALSE when it ended early
    // (cancelled too).
    HRESULT Run(const ShotFilterSettings& filter, unsigned long long session, const util::StdCancellationToken& token);

private:
    const ComPtr<SDK::IWebService>& m_pWebService;
    const ComPtr<Model::Repository::IProxyRepository>& m_pRepository;
    IViewController* m_pViewController;
    const PendingValue<NetworkSettings>& m_networkSettings;
    StatusResetGate& m_statusResetGate;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
