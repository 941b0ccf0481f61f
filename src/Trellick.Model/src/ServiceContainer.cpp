/*
 * Builds the framework and SDK components the model uses and registers them with a util container
 * as pairs of a create and a destroy function. A create function may ask the container for what
 * its component needs: the web service asks for an HTTP client, and the database, the HTTP client,
 * the web service and the clip serializer ask for the log manager. A create function that cannot
 * finish returns null after releasing what it made. Each destroy function gives back one
 * reference.
 */
#include "ServiceContainer.h"

#include <exception>
#include <mutex>

#include "Trellick/SDK/TrellickSDK.h"
#include "appfw/AppFramework.h"
#include "appfw/logging/IFileLogSink.h"
#include "appfw/logging/ILogSink.h"
#include "appfw/logging/ISetLogManager.h"
#include "comptr.h"

namespace Trellick::Model {

namespace {

// A new framework component for the interface, or null.
template <class T>
T* CreateFramework(const GUID& clsid, const GUID& iid)
{
    // Starts as null and is returned only on success, when the caller owns the reference that came
    // with it.
    T* pObject = nullptr;
    if (FAILED(AppFramework_CreateInstance(clsid, iid, reinterpret_cast<void**>(&pObject))))
        return nullptr;
    return pObject;
}

// The same contract as CreateFramework, with the SDK's own factory function: one owned reference,
// or null.
template <class T>
T* CreateSdk(const GUID& clsid, const GUID& iid)
{
    T* pObject = nullptr;
    if (FAILED(TrellickSDK_CreateInstance(clsid, iid, reinterpret_cast<void**>(&pObject))))
        return nullptr;
    return pObject;
}

// Accepts null, so the destroy functions also cope with a component that could not be made.
void Release(IUnknown* pObject)
{
    if (pObject != nullptr)
        pObject->Release();
}

} // namespace

ServiceContainer* ServiceContainer::m_pInstance = nullptr;

// call_once lets one thread build the object while others wait, so no caller sees a half-built
// one. The object comes from new, so its destructor does not run with the static objects at exit.
ServiceContainer& ServiceContainer::Instance()
{
    static std::once_flag created;
    std::call_once(created, [] { m_pInstance = new ServiceContainer(); });
    return *m_pInstance;
}

// T is deduced from both function pointers, so a create and a destroy function of different types
// do not compile as a pair. The lambdas keep this, so the object must live as long as they can be
// called.
template <class T>
void ServiceContainer::Register(T* (ServiceContainer::*create)(util::ServiceContainer&),
                                void (ServiceContainer::*destroy)(T*))
{
    m_container.RegisterType<T>(
        util::LifeTime::Transient, [this, create](util::ServiceContainer& container) { return (this->*create)(container); },
        [this, destroy](T* pObject) { (this->*destroy)(pObject); });
}

ServiceContainer::ServiceContainer()
{
    // Only functions are handed over here. The order of these lines therefore does not matter: the
    // database finds the log manager when it is created, not when it is registered.
    Register(&ServiceContainer::CreateErrorInfo, &ServiceContainer::DeleteErrorInfo);
    Register(&ServiceContainer::CreateConfiguration, &ServiceContainer::DeleteConfiguration);
    Register(&ServiceContainer::CreateConfigurationLoader, &ServiceContainer::DeleteConfigurationLoader);
    Register(&ServiceContainer::CreateLogManager, &ServiceContainer::DeleteLogManager);
    Register(&ServiceContainer::CreateDatabase, &ServiceContainer::DeleteDatabase);
    Register(&ServiceContainer::CreateHttpClient, &ServiceContainer::DeleteHttpClient);
    Register(&ServiceContainer::CreateFileOperation, &ServiceContainer::DeleteFileOperation);
    Register(&ServiceContainer::CreateProcessOperation, &ServiceContainer::DeleteProcessOperation);
    Register(&ServiceContainer::CreateZephrantWebService, &ServiceContainer::DeleteZephrantWebService);
    Register(&ServiceContainer::CreateZephrantClipSerializer, &ServiceContainer::DeleteZephrantClipSerializer);
}

// True means that the object may be used, which includes an object that has no interface for a log
// manager. False is left for an exception on the way, and the caller then has to drop the object.
bool ServiceContainer::SetLogManager(IUnknown* pObject, util::ServiceContainer& container)
{
    ComPtr<appfw::logging::ISetLogManager> pSetter;
    if (FAILED(pObject->QueryInterface(appfw::logging::IID_ISetLogManager, reinterpret_cast<void**>(&pSetter))))
        return true;
    try
    {
        // The setter's own result is not examined.
        pSetter->SetLogManager(container.GetInstance<appfw::logging::ILogManager>().get());
        return true;
    }
    catch (const std::exception&)
    {
        return false; // the log manager could not be made
    }
}

// Takes over the caller's reference: it is either passed on in the result or released here. Null
// goes straight through, so a factory call can stand directly as the argument without a check of
// its own.
template <class T>
T* ServiceContainer::WithLogManager(T* pObject, util::ServiceContainer& container)
{
    if (pObject == nullptr || SetLogManager(pObject, container))
        return pObject;
    pObject->Release();
    return nullptr;
}

// This component needs no other one, so the container is not used. The parameter stays because
// Register expects the same signature from each create function.
appfw::IErrorInfo* ServiceContainer::CreateErrorInfo(util::ServiceContainer&)
{
    return CreateFramework<appfw::IErrorInfo>(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo);
}

appfw::config::IConfiguration* ServiceContainer::CreateConfiguration(util::ServiceContainer&)
{
    return CreateFramework<appfw::config::IConfiguration>(appfw::config::CLSID_Configuration,
                                                          appfw::config::IID_IConfiguration);
}

appfw::config::IConfigurationLoader* ServiceContainer::CreateConfigurationLoader(util::ServiceContainer&)
{
    return CreateFramework<appfw::config::IConfigurationLoader>(appfw::config::CLSID_JsonConfigurationLoader,
                                                                appfw::config::IID_IConfigurationLoader);
}

// Must not go through WithLogManager: that would ask the container for a log manager while one is
// being made. All three parts have to exist before they are joined; if one is missing, the smart
// pointers release the others.
appfw::logging::ILogManager* ServiceContainer::CreateLogManager(util::ServiceContainer&)
{
    using namespace appfw::logging;
    ComPtr<ILogManager> pManager;
    // The factory's result already carries a reference, which Attach takes over as it is. An
    // ordinary assignment would add another, and the object would never be freed.
    pManager.Attach(CreateFramework<ILogManager>(CLSID_LogManager, IID_ILogManager));
    ComPtr<ILogSink> pDebugSink;
    pDebugSink.Attach(CreateFramework<ILogSink>(CLSID_DebugLogSink, IID_ILogSink));
    ComPtr<IFileLogSink> pFileSink;
    pFileSink.Attach(CreateFramework<IFileLogSink>(CLSID_FileLogSink, IID_IFileLogSink));
    if (!pManager || !pDebugSink || !pFileSink)
        return nullptr;

    pManager->AddLogSink(pDebugSink, 0);
    // Empty texts leave the file sink's own directory, prefix and extension.
    pFileSink->SetOutputDirectory("");
    pFileSink->SetFileNamePrefix("");
    pFileSink->SetFileExtension("");
    pManager->AddLogSink(pFileSink, 0);
    // Detach hands the reference to the caller; without it the smart pointer would release the
    // manager on return.
    return pManager.Detach();
}

appfw::db::IDatabase* ServiceContainer::CreateDatabase(util::ServiceContainer& container)
{
    return WithLogManager(
        CreateFramework<appfw::db::IDatabase>(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase), container);
}

appfw::net::IHttpClient* ServiceContainer::CreateHttpClient(util::ServiceContainer& container)
{
    return WithLogManager(
        CreateFramework<appfw::net::IHttpClient>(appfw::net::CLSID_QtHttpClient, appfw::net::IID_IHttpClient),
        container);
}

appfw::io::IFileOperation* ServiceContainer::CreateFileOperation(util::ServiceContainer&)
{
    return CreateFramework<appfw::io::IFileOperation>(appfw::io::CLSID_QtFileOperation, appfw::io::IID_IFileOperation);
}

appfw::sys::IProcessOperation* ServiceContainer::CreateProcessOperation(util::ServiceContainer&)
{
    return CreateFramework<appfw::sys::IProcessOperation>(appfw::sys::CLSID_QtProcessOperation,
                                                          appfw::sys::IID_IProcessOperation);
}

// The client is set before the log manager. On an early return pService still owns the service and
// releases it.
Trellick::SDK::IWebService* ServiceContainer::CreateZephrantWebService(util::ServiceContainer& container)
{
    ComPtr<Trellick::SDK::IWebService> pService;
    pService.Attach(CreateSdk<Trellick::SDK::IWebService>(Trellick::SDK::CLSID_WebService,
                                                          Trellick::SDK::IID_IWebService));
    if (!pService)
        return nullptr;
    try
    {
        pService->SetHttpClient(container.GetInstance<appfw::net::IHttpClient>().get());
    }
    catch (const std::exception&)
    {
        return nullptr; // a web service without a client can do nothing
    }
    // Detach matters here, as WithLogManager releases the object when it fails. If pService still
    // owned it, the same reference would be given back twice.
    return WithLogManager(pService.Detach(), container);
}

Trellick::SDK::IClipSerializer* ServiceContainer::CreateZephrantClipSerializer(util::ServiceContainer& container)
{
    return WithLogManager(CreateSdk<Trellick::SDK::IClipSerializer>(Trellick::SDK::CLSID_XmlClipSerializer,
                                                                   Trellick::SDK::IID_IClipSerializer),
                          container);
}

// Each of these undoes one create function by giving back its single reference. A component that
// others still hold, such as a log manager in use, lives on until the last of them lets go.
void ServiceContainer::DeleteErrorInfo(appfw::IErrorInfo* pObject) { Release(pObject); }
void ServiceContainer::DeleteConfiguration(appfw::config::IConfiguration* pObject) { Release(pObject); }
void ServiceContainer::DeleteConfigurationLoader(appfw::config::IConfigurationLoader* pObject) { Release(pObject); }
void ServiceContainer::DeleteLogManager(appfw::logging::ILogManager* pObject) { Release(pObject); }
void ServiceContainer::DeleteDatabase(appfw::db::IDatabase* pObject) { Release(pObject); }
void ServiceContainer::DeleteHttpClient(appfw::net::IHttpClient* pObject) { Release(pObject); }
void ServiceContainer::DeleteFileOperation(appfw::io::IFileOperation* pObject) { Release(pObject); }
void ServiceContainer::DeleteProcessOperation(appfw::sys::IProcessOperation* pObject) { Release(pObject); }
void ServiceContainer::DeleteZephrantWebService(Trellick::SDK::IWebService* pObject) { Release(pObject); }
void ServiceContainer::DeleteZephrantClipSerializer(Trellick::SDK::IClipSerializer* pObject) { Release(pObject); }

} // namespace Trellick::Model
