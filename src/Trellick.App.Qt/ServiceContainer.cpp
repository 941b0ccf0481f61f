/*
 * Wires the program's components together: the constructor registers a create and a destroy
 * function per interface with a generic container, and the factories ask that container for
 * whatever their object needs. Asking for one component therefore builds the chain below it, from
 * the controller through the managers and repositories to the databases and the log manager. Most
 * components are reference-counted objects made by the create functions of three libraries and
 * ended by Release; the two controllers are plain C++ objects ended by delete. Factories must not
 * ask for each other in a circle.
 */
#include "ServiceContainer.h"

#include <exception>

#include "Application.h"
#include "Controller/AppController.h"
#include "Path.h"
#include "Trellick/Model/Repository/IRepositorySetter.h"
#include "Trellick/Model/TrellickModel.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "View/ViewController.h"
#include "appfw/AppFramework.h"
#include "appfw/logging/IFileLogSink.h"
#include "appfw/logging/ISetLogManager.h"
#include "comptr.h"

namespace Trellick {

namespace {

using CreateFunction = HRESULT (*)(const GUID&, const GUID&, void**);

// A new object of the class with the interface, or null.
template <class T>
T* Create(CreateFunction create, const GUID& clsid, const GUID& iid)
{
    // iid has to be the id of T itself: the cast to void** hides a mismatch from the compiler. The
    // caller owns the one reference that comes back.
    T* pObject = nullptr;
    if (FAILED(create(clsid, iid, reinterpret_cast<void**>(&pObject))))
    {
        // A create function that fails but has still set the pointer would otherwise leak that
        // object.
        if (pObject != nullptr)
            pObject->Release();
        return nullptr;
    }
    return pObject;
}

// Gives the object the application's log manager when it takes one.
void HandLogManager(IUnknown* pObject, util::ServiceContainer& container)
{
    // A null object or one without ISetLogManager is passed over, so factories can call this
    // without checking what Create returned. The first call that finds the interface also brings
    // the log manager into being if nothing has asked for it yet.
    ComPtr<appfw::logging::ISetLogManager> pSetter;
    if (pObject != nullptr &&
        SUCCEEDED(pObject->QueryInterface(appfw::logging::IID_ISetLogManager, reinterpret_cast<void**>(&pSetter))))
        pSetter->SetLogManager(container.GetInstance<appfw::logging::ILogManager>().get());
}

// A model manager with the proxy repository and the log manager.
template <class T>
T* CreateManager(const GUID& clsid, const GUID& iid, util::ServiceContainer& container)
{
    // The repository and the log manager are both optional for the class: a manager that does not
    // offer the setter interface is still returned, only without that part. Null comes back only
    // when the object itself could not be made.
    T* pManager = Create<T>(TrellickModel_CreateInstance, clsid, iid);
    if (pManager == nullptr)
        return nullptr;
    auto pRepository = container.GetInstance<Model::Repository::IProxyRepository>();
    ComPtr<Model::Repository::IRepositorySetter> pSetter;
    if (SUCCEEDED(pManager->QueryInterface(Model::Repository::IID_IRepositorySetter,
                                           reinterpret_cast<void**>(&pSetter))))
        pSetter->SetRepository(pRepository.get());
    HandLogManager(pManager, container);
    return pManager;
}

// A repository with a database of its own.
template <class T>
T* CreateRepository(const GUID& clsid, const GUID& iid, util::ServiceContainer& container)
{
    T* pRepository = Create<T>(TrellickModel_CreateInstance, clsid, iid);
    if (pRepository == nullptr)
        return nullptr;
    // IDatabase is registered as transient, so each repository's request makes a new database
    // object; as a singleton, the four repositories would share one. The pointer from GetInstance
    // ends with this statement, and from then on the database lasts only through a reference the
    // repository holds.
    pRepository->SetDatabase(container.GetInstance<appfw::db::IDatabase>().get());
    HandLogManager(pRepository, container);
    return pRepository;
}

} // namespace

ServiceContainer* ServiceContainer::m_pInstance = nullptr;

// Makes the container on the first call, and a fresh one on a call that follows DestroyInstance.
ServiceContainer& ServiceContainer::Instance()
{
    if (m_pInstance == nullptr)
        m_pInstance = new ServiceContainer();
    return *m_pInstance;
}

void ServiceContainer::DestroyInstance()
{
    // The pointer is cleared after the delete, not before: a component that calls Instance() while
    // it is being torn down gets the container that is going, and no second one is made. Once it
    // is null, another DestroyInstance does nothing.
    delete m_pInstance;
    m_pInstance = nullptr;
}

const char* ServiceContainer::ConfigurationPassword()
{
    return TRELLICK_CONFIG_PASSWORD;
}

// T is deduced from the factory's return type, and that type is the key GetInstance looks up.
// Changing what a factory returns, say from IProxyRepository to a base interface, registers it
// under another key, and requests for the old one no longer find it.
template <class T>
void ServiceContainer::Register(util::LifeTime lifeTime, T* (ServiceContainer::*create)(util::ServiceContainer&),
                                void (ServiceContainer::*destroy)(T*))
{
    // Both lambdas hold this, so the container must not create or destroy a component once this
    // object is gone.
    m_container.RegisterType<T>(
        lifeTime, [this, create](util::ServiceContainer& container) { return (this->*create)(container); },
        [this, destroy](T* pObject) { (this->*destroy)(pObject); });
}

// For reference-counted components: T has to convert to IUnknown, because the destroy function
// goes through DeleteComponent.
template <class T>
void ServiceContainer::Register(util::LifeTime lifeTime, T* (ServiceContainer::*create)(util::ServiceContainer&))
{
    m_container.RegisterType<T>(
        lifeTime, [this, create](util::ServiceContainer& container) { return (this->*create)(container); },
        [this](T* pObject) { DeleteComponent(pObject); });
}

ServiceContainer::ServiceContainer()
{
    using util::LifeTime;
    // A singleton is one object shared by everyone who asks; a transient is made anew for each
    // request. Two parts that must see the same state, such as the managers and the controller on
    // the proxy repository, depend on that choice.
    Register(LifeTime::Transient, &ServiceContainer::CreateErrorInfo);
    Register(LifeTime::Singleton, &ServiceContainer::CreateConfiguration);
    Register(LifeTime::Transient, &ServiceContainer::CreateConfigurationLoader);
    Register(LifeTime::Singleton, &ServiceContainer::CreateLogManager);
    Register(LifeTime::Transient, &ServiceContainer::CreateCallbackLogSink);
    Register(LifeTime::Transient, &ServiceContainer::CreateDatabase);
    Register(LifeTime::Transient, &ServiceContainer::CreateHttpClient);
    Register(LifeTime::Transient, &ServiceContainer::CreateFileOperation);
    Register(LifeTime::Singleton, &ServiceContainer::CreateProxyRepository);
    Register(LifeTime::Singleton, &ServiceContainer::CreateSequenceRepository);
    Register(LifeTime::Singleton, &ServiceContainer::CreateHiResRepository);
    Register(LifeTime::Singleton, &ServiceContainer::CreateDownloaderRepository);
    Register(LifeTime::Transient, &ServiceContainer::CreateZephrantWebService);
    Register(LifeTime::Transient, &ServiceContainer::CreateZephrantClipSerializer);
    Register(LifeTime::Singleton, &ServiceContainer::CreateProxyDownloadManager);
    Register(LifeTime::Singleton, &ServiceContainer::CreateProxyCombineManager);
    Register(LifeTime::Singleton, &ServiceContainer::CreateProxyTranscodeManager);
    Register(LifeTime::Transient, &ServiceContainer::CreateProxyUpdateMonitor);
    Register(LifeTime::Transient, &ServiceContainer::CreateThumbnailDownloadManager);
    // The controllers are made with new and have no Release to end them, so they bring destroy
    // functions of their own.
    Register(LifeTime::Singleton, &ServiceContainer::CreateAppController, &ServiceContainer::DeleteAppController);
    Register(LifeTime::Singleton, &ServiceContainer::CreateViewController, &ServiceContainer::DeleteViewController);
}

appfw::IErrorInfo* ServiceContainer::CreateErrorInfo(util::ServiceContainer&)
{
    return Create<appfw::IErrorInfo>(AppFramework_CreateInstance, appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo);
}

appfw::config::IConfiguration* ServiceContainer::CreateConfiguration(util::ServiceContainer&)
{
    return Create<appfw::config::IConfiguration>(AppFramework_CreateInstance, appfw::config::CLSID_Configuration,
                                                 appfw::config::IID_IConfiguration);
}

appfw::config::IConfigurationLoader* ServiceContainer::CreateConfigurationLoader(util::ServiceContainer&)
{
    auto* pLoader = Create<appfw::config::IConfigurationLoader>(
        AppFramework_CreateInstance, appfw::config::CLSID_JsonConfigurationLoader,
        appfw::config::IID_IConfigurationLoader);
    // The password is set here so that whoever asks for a loader gets one ready for use.
    if (pLoader != nullptr)
        pLoader->SetPassword(ConfigurationPassword());
    return pLoader;
}

// The sinks made here must not go through HandLogManager: it would ask the container for this very
// singleton while it is still being made.
appfw::logging::ILogManager* ServiceContainer::CreateLogManager(util::ServiceContainer&)
{
    using namespace appfw::logging;
    ComPtr<ILogManager> pManager;
    // Attach takes over the reference Create returned without adding one. If one of the three
    // objects is missing, the early return lets the pointers release the others.
    pManager.Attach(Create<ILogManager>(AppFramework_CreateInstance, CLSID_LogManager, IID_ILogManager));
    ComPtr<ILogSink> pDebugSink;
    pDebugSink.Attach(Create<ILogSink>(AppFramework_CreateInstance, CLSID_DebugLogSink, IID_ILogSink));
    ComPtr<IFileLogSink> pFileSink;
    pFileSink.Attach(Create<IFileLogSink>(AppFramework_CreateInstance, CLSID_FileLogSink, IID_IFileLogSink));
    if (!pManager || !pDebugSink || !pFileSink)
        return nullptr;

    pManager->AddLogSink(pDebugSink, 0);
    // Read once, when the singleton is made. The application object and its data directory have to
    // be set before the first request for any component that takes the log manager, or the log
    // folder is not placed under that directory.
    const std::string dataDirectory = Application::m_pApp != nullptr ? Application::m_pApp->m_dataDirectory : "";
    pFileSink->SetOutputDirectory(util::Path::combine(dataDirectory, "log").c_str());
    pFileSink->SetFileNamePrefix("Trellick_");
    pFileSink->SetFileExtension("");
    pManager->AddLogSink(pFileSink, 0);
    // Detach gives the reference to the container, which releases it in DeleteComponent; returning
    // the plain pointer would let pManager release it first.
    return pManager.Detach();
}

appfw::logging::ICallbackLogSink* ServiceContainer::CreateCallbackLogSink(util::ServiceContainer&)
{
    return Create<appfw::logging::ICallbackLogSink>(AppFramework_CreateInstance,
                                                    appfw::logging::CLSID_CallbackLogSink,
                                                    appfw::logging::IID_ICallbackLogSink);
}

appfw::db::IDatabase* ServiceContainer::CreateDatabase(util::ServiceContainer& container)
{
    auto* pDatabase = Create<appfw::db::IDatabase>(AppFramework_CreateInstance, appfw::db::CLSID_QtSqliteDatabase,
                                                   appfw::db::IID_IDatabase);
    HandLogManager(pDatabase, container);
    return pDatabase;
}

appfw::net::IHttpClient* ServiceContainer::CreateHttpClient(util::ServiceContainer& container)
{
    auto* pClient = Create<appfw::net::IHttpClient>(AppFramework_CreateInstance, appfw::net::CLSID_QtHttpClient,
                                                    appfw::net::IID_IHttpClient);
    HandLogManager(pClient, container);
    return pClient;
}

appfw::io::IFileOperation* ServiceContainer::CreateFileOperation(util::ServiceContainer&)
{
    return Create<appfw::io::IFileOperation>(AppFramework_CreateInstance, appfw::io::CLSID_QtFileOperation,
                                             appfw::io::IID_IFileOperation);
}

Model::Repository::IProxyRepository* ServiceContainer::CreateProxyRepository(util::ServiceContainer& container)
{
    using namespace Model::Repository;
    // As a singleton this is the same object for the download, combine and transcode managers and
    // for the controller.
    return CreateRepository<IProxyRepository>(CLSID_ProxyRepository, IID_IProxyRepository, container);
}

Model::Repository::ISequenceRepository* ServiceContainer::CreateSequenceRepository(util::ServiceContainer& container)
{
    using namespace Model::Repository;
    return CreateRepository<ISequenceRepository>(CLSID_SequenceRepository, IID_ISequenceRepository, container);
}

Model::Repository::IHiResRepository* ServiceContainer::CreateHiResRepository(util::ServiceContainer& container)
{
    using namespace Model::Repository;
    return CreateRepository<IHiResRepository>(CLSID_HiResRepository, IID_IHiResRepository, container);
}

Model::Repository::IDownloaderRepository* ServiceContainer::CreateDownloaderRepository(
    util::ServiceContainer& container)
{
    using namespace Model::Repository;
    return CreateRepository<IDownloaderRepository>(CLSID_DownloaderRepository, IID_IDownloaderRepository, container);
}

SDK::IWebService* ServiceContainer::CreateZephrantWebService(util::ServiceContainer& container)
{
    auto* pService = Create<SDK::IWebService>(TrellickSDK_CreateInstance, SDK::CLSID_WebService, SDK::IID_IWebService);
    // Checked here because the next call uses the pointer directly; factories that only call
    // HandLogManager need no check.
    if (pService == nullptr)
        return nullptr;
    pService->SetHttpClient(container.GetInstance<appfw::net::IHttpClient>().get());
    HandLogManager(pService, container);
    return pService;
}

SDK::IClipSerializer* ServiceContainer::CreateZephrantClipSerializer(util::ServiceContainer& container)
{
    auto* pSerializer =
        Create<SDK::IClipSerializer>(TrellickSDK_CreateInstance, SDK::CLSID_XmlClipSerializer, SDK::IID_IClipSerializer);
    HandLogManager(pSerializer, container);
    return pSerializer;
}

Model::Service::IProxyDownloadManager* ServiceContainer::CreateProxyDownloadManager(util::ServiceContainer& container)
{
    return CreateManager<Model::Service::IProxyDownloadManager>(
        Model::Service::CLSID_ProxyDownloadManager, Model::Service::IID_IProxyDownloadManager, container);
}

Model::Service::IProxyCombineManager* ServiceContainer::CreateProxyCombineManager(util::ServiceContainer& container)
{
    return CreateManager<Model::Service::IProxyCombineManager>(
        Model::Service::CLSID_ProxyCombineManager, Model::Service::IID_IProxyCombineManager, container);
}

Model::Service::IProxyTranscodeManager* ServiceContainer::CreateProxyTranscodeManager(
    util::ServiceContainer& container)
{
    return CreateManager<Model::Service::IProxyTranscodeManager>(
        Model::Service::CLSID_ProxyTranscodeManager, Model::Service::IID_IProxyTranscodeManager, container);
}

Model::Service::IProxyUpdateMonitor* ServiceContainer::CreateProxyUpdateMonitor(util::ServiceContainer& container)
{
    // Made with Create and not CreateManager, so it gets the log manager but no repository here.
    // The same holds for the thumbnail manager below.
    auto* pMonitor = Create<Model::Service::IProxyUpdateMonitor>(
        TrellickModel_CreateInstance, Model::Service::CLSID_ProxyUpdateMonitor, Model::Service::IID_IProxyUpdateMonitor);
    HandLogManager(pMonitor, container);
    return pMonitor;
}

Model::Service::IThumbnailDownloadManager* ServiceContainer::CreateThumbnailDownloadManager(
    util::ServiceContainer& container)
{
    auto* pManager = Create<Model::Service::IThumbnailDownloadManager>(TrellickModel_CreateInstance,
                                                                       Model::Service::CLSID_ThumbnailDownloadManager,
                                                                       Model::Service::IID_IThumbnailDownloadManager);
    HandLogManager(pManager, container);
    return pManager;
}

IAppController* ServiceContainer::CreateAppController(util::ServiceContainer& container)
{
    // The locals keep the objects alive until the loop below has handed them over. Five of the ten
    // passed there are singletons (log manager, repository, three managers); the other five are
    // transient, so the controller gets instances that no other request returns.
    auto pViewController = container.GetInstance<IViewController>();
    auto pLogManager = container.GetInstance<appfw::logging::ILogManager>();
    auto pLogSink = container.GetInstance<appfw::logging::ICallbackLogSink>();
    auto pFileOperation = container.GetInstance<appfw::io::IFileOperation>();
    auto pWebService = container.GetInstance<SDK::IWebService>();
    auto pRepository = container.GetInstance<Model::Repository::IProxyRepository>();
    auto pDownloadManager = container.GetInstance<Model::Service::IProxyDownloadManager>();
    auto pCombineManager = container.GetInstance<Model::Service::IProxyCombineManager>();
    auto pTranscodeManager = container.GetInstance<Model::Service::IProxyTranscodeManager>();
    auto pUpdateMonitor = container.GetInstance<Model::Service::IProxyUpdateMonitor>();
    auto pThumbnailDownloadManager = container.GetInstance<Model::Service::IThumbnailDownloadManager>();

    // The controller keeps references of its own; the transient objects live
    // on through them.
    auto* pController = new AppController(pViewController.get());
    // SetInterface receives each object as a bare IUnknown, so nothing at this call tells which
    // service it is. A further service for the controller has to be fetched above and added to
    // this array.
    IUnknown* const objects[] = {pLogManager.get(),      pLogSink.get(),          pFileOperation.get(),
                                 pWebService.get(),      pRepository.get(),       pDownloadManager.get(),
                                 pCombineManager.get(),  pTranscodeManager.get(), pUpdateMonitor.get(),
                                 pThumbnailDownloadManager.get()};
    for (IUnknown* pObject : objects)
        pController->SetInterface(pObject);
    return pController;
}

IViewController* ServiceContainer::CreateViewController(util::ServiceContainer&)
{
    return new ViewController();
}

void ServiceContainer::DeleteComponent(IUnknown* pObject)
{
    // Gives up only the container's reference; an object that others still hold lives on. Null is
    // accepted because a factory returns it when creation fails.
    if (pObject != nullptr)
        pObject->Release();
}

void ServiceContainer::DeleteAppController(IAppController* pController)
{
    // Stop comes first, while the controller is still whole. No null check is needed, as
    // CreateAppController makes the object with new.
    pController->Stop(-1);
    delete pController;
}

void ServiceContainer::DeleteViewController(IViewController* pViewController)
{
    delete pViewController;
}

} // namespace Trellick
