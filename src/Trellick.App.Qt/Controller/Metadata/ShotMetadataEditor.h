#pragma once

#include <vector>

#include "Controller/ControlLoop/PendingValue.h"
#include "Controller/IViewController.h"
#include "Record/ShotMetadata.h"
#include "Record/ShotMetadataUpdateInfo.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick {

// The clip metadata of a shot, read and edited on the service. On the service
// it belongs to each clip; the application treats it as one value per shot,
// read from the first clip and written to all of them.
class ShotMetadataEditor
{
public:
    ShotMetadataEditor(const ComPtr<SDK::IWebService>& pWebService,
                       const ComPtr<Model::Repository::IProxyRepository>& pRepository, IViewController* pViewController,
                       const PendingValue<NetworkSettings>& networkSettings, appfw::logging::LoggerHelper& logger)
        : m_pWebService(pWebService), m_pRepository(pRepository), m_pViewController(pViewController),
          m_networkSettings(networkSettings), m_logger(logger)
    {
    }

    // Written to every clip, then shown and stored in the database.
    HRESULT UpdateShotMetadata(int shotNumber, const ShotMetadataUpdateInfo& info);
    HRESULT GetShotMetadata(int shotNumber, ShotMetadata& metadata);

private:
    // The service's clip numbers of a shot, in feed order.
    HRESULT GetClipNumbers(int shotNumber, std::vector<int>& clipNumbers);
    void UpdateMetadataInDatabase(int shotNumber, const ShotMetadataUpdateInfo& info);

    const ComPtr<SDK::IWebService>& m_pWebService;
    const ComPtr<Model::Repository::IProxyRepository>& m_pRepository;
    IViewController* m_pViewController;
    const PendingValue<NetworkSettings>& m_networkSettings;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
