#pragma once

#include <string>

#include "Controller/IAppController.h"
#include "Controller/IViewController.h"
#include "Trellick/Model/Repository/IDownloaderRepository.h"
#include "Trellick/Model/Repository/IHiResRepository.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/ISequenceRepository.h"
#include "Trellick/Model/Service/IProxyCombineManager.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/Service/IProxyTranscodeManager.h"
#include "Trellick/Model/Service/IProxyUpdateMonitor.h"
#include "Trellick/Model/Service/IThumbnailDownloadManager.h"
#include "Trellick/SDK/IClipSerializer.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/IErrorInfo.h"
#include "appfw/config/IConfiguration.h"
#include "appfw/config/IConfigurationLoader.h"
#include "appfw/db/IDatabase.h"
#include "appfw/io/IFileOperation.h"
#include "appfw/logging/ICallbackLogSink.h"
#include "appfw/logging/ILogManager.h"
#include "appfw/net/IHttpClient.h"
#include "util/ServiceContainer.h"

namespace Trellick {

// The application's dependency-injection container: it creates the framework,
// cloud client, repository and model service objects, the application
// controller and the view controller, and wires them together. Singletons live
// until the container goes (at the end of the program).
//
// Each factory takes the container it resolves dependencies from; the tests
// build the controller from a container of their own objects with
// CreateAppController.
class ServiceContainer
{
public:
    ServiceContainer();
    virtual ~ServiceContainer() = default;

    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;

    // The application's container, created on first use. Made on the GUI thread
    // before any other thread asks for it (by the application object).
    static ServiceContainer& Instance();
    // Destroys the application's container and every singleton it holds: the
    // controller stops and the services, the web service and their HTTP
    // clients end their threads. Called once at the end of the program, while
    // the QApplication still exists.
    static void DestroyInstance();
    // The key of the enciphered configuration values (set when building).
    static const char* ConfigurationPassword();

    static ServiceContainer* m_pInstance;
    util::ServiceContainer m_container;

    appfw::IErrorInfo* CreateErrorInfo(util::ServiceContainer& container);
    appfw::config::IConfiguration* CreateConfiguration(util::ServiceContainer& container);
    appfw::config::IConfigurationLoader* CreateConfigurationLoader(util::ServiceContainer& container);
    appfw::logging::ILogManager* CreateLogManager(util::ServiceContainer& container);
    appfw::logging::ICallbackLogSink* CreateCallbackLogSink(util::ServiceContainer& container);
    appfw::db::IDatabase* CreateDatabase(util::ServiceContainer& container);
    appfw::net::IHttpClient* CreateHttpClient(util::ServiceContainer& container);
    appfw::io::IFileOperation* CreateFileOperation(util::ServiceContainer& container);
    Model::Repository::IProxyRepository* CreateProxyRepository(util::ServiceContainer& container);
    Model::Repository::ISequenceRepository* CreateSequenceRepository(util::ServiceContainer& container);
    Model::Repository::IHiResRepository* CreateHiResRepository(util::ServiceContainer& container);
    Model::Repository::IDownloaderRepository* CreateDownloaderRepository(util::ServiceContainer& container);
    SDK::IWebService* CreateZephrantWebService(util::ServiceContainer& container);
    SDK::IClipSerializer* CreateZephrantClipSerializer(util::ServiceContainer& container);
    Model::Service::IProxyDownloadManager* CreateProxyDownloadManager(util::ServiceContainer& container);
    Model::Service::IProxyCombineManager* CreateProxyCombineManager(util::ServiceContainer& container);
    Model::Service::IProxyTranscodeManager* CreateProxyTranscodeManager(util::ServiceContainer& container);
    Model::Service::IProxyUpdateMonitor* CreateProxyUpdateMonitor(util::ServiceContainer& container);
    Model::Service::IThumbnailDownloadManager* CreateThumbnailDownloadManager(util::ServiceContainer& container);
    IAppController* CreateAppController(util::ServiceContainer& container);
    IViewController* CreateViewController(util::ServiceContainer& container);

    // Rows 1 to 19 release their object; the controller is stopped without a
    // limit and destroyed; the view controller is destroyed.
    void DeleteComponent(IUnknown* pObject);
    void DeleteAppController(IAppController* pController);
    void DeleteViewController(IViewController* pViewController);

private:
    template <class T>
    void Register(util::LifeTime lifeTime, T* (ServiceContainer::*create)(util::ServiceContainer&),
                  void (ServiceContainer::*destroy)(T*));
    template <class T>
    void Register(util::LifeTime lifeTime, T* (ServiceContainer::*create)(util::ServiceContainer&));
};

} // namespace Trellick
