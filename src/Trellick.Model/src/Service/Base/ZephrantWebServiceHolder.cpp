/*
 * Holds a counted reference to the web service and remembers whether Connect made it or Set was
 * given it. Connect creates, configures and logs in a web service only when none is held;
 * ReleaseOwned later drops that one and leaves an injected one in place.
 */
#include "Service/Base/ZephrantWebServiceHolder.h"

#include <exception>

#include "ServiceContainer.h"
#include "appfw/ErrorInfoHelper.h"
#include "comptr.h"

namespace Trellick::Model::Service {

ZephrantWebServiceHolder::~ZephrantWebServiceHolder()
{
    Set(nullptr);
}

HRESULT ZephrantWebServiceHolder::Set(Trellick::SDK::IWebService* pWebService)
{
    // Referenced before the old one is released, so that passing the web service already held is
    // harmless.
    if (pWebService != nullptr)
        pWebService->AddRef();
    if (m_pWebService != nullptr)
        m_pWebService->Release();
    m_pWebService = pWebService;
    m_owned = false;
    return S_OK;
}

HRESULT ZephrantWebServiceHolder::Connect(const Trellick::SDK::NetworkSettings& settings,
                                          appfw::logging::LoggerHelper& log, HRESULT failureCode)
{
    // This also holds after a failed login, as the web service stays held: ReleaseOwned has to
    // come before another attempt.
    if (m_pWebService != nullptr)
        return S_OK;

    try
    {
        const auto pCreated = Trellick::Model::ServiceContainer::Instance()
                                  .GetContainer()
                                  .GetInstance<Trellick::SDK::IWebService>();
        // The holder needs its own reference, because pCreated goes out of scope at the end of
        // this block.
        pCreated->AddRef();
        m_pWebService = pCreated.get();
        m_owned = true;
    }
    catch (const std::exception& e)
    {
        LOG_ERROR(log, "[0x%08X] Failed to create Zephrant web service instance.(%s)",
                  static_cast<unsigned>(E_FAIL), e.what());
        return E_FAIL;
    }

    HRESULT hr = m_pWebService->SetNetworkSettings(settings);
    if (FAILED(hr))
    {
        LOG_ERROR(log, "[0x%08X] Failed to set Zephrant web service network settings.", static_cast<unsigned>(hr));
        // With the default S_OK the caller gets hr; with E_ABORT, for example, it gets E_ABORT
        // whatever hr was.
        return FAILED(failureCode) ? failureCode : hr;
    }

    ComPtr<appfw::IErrorInfo> pError;
    hr = m_pWebService->Login(&pError);
    if (FAILED(hr))
    {
        if (pError)
        {
            try
            {
                LOG_ERROR(log, "%s", appfw::ErrorInfoHelper::GetError(pError.Get()).c_str());
            }
            catch (const std::exception&)
            {
                // an unreadable error text leaves only the line below
            }
        }
        LOG_ERROR(log, "[0x%08X] Failed to login Zephrant server.", static_cast<unsigned>(hr));
        return FAILED(failureCode) ? failureCode : hr;
    }
    return S_OK;
}

void ZephrantWebServiceHolder::ReleaseOwned()
{
    if (m_owned)
        Set(nullptr);
}

} // namespace Trellick::Model::Service
