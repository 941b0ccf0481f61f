#pragma once

#include "appfw/IErrorInfo.h"
#include "appfw/IUnknown.h"
#include "appfw/config/IConfiguration.h"
#include "appfw/config/IConfigurationLoader.h"
#include "appfw/db/IDatabase.h"
#include "appfw/io/IFileOperation.h"
#include "appfw/logging/ILogManager.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/sys/IProcessOperation.h"
#include "Trellick/SDK/IClipSerializer.h"
#include "Trellick/SDK/IWebService.h"
#include "util/ServiceContainer.h"

namespace Trellick::Model {

// The model's own container: the services take the framework and cloud client
// components they need from it. Every registration creates a new component per
// request; the shared pointer it comes in releases it.
class ServiceContainer
{
public:
    ServiceContainer();
    virtual ~ServiceContainer() = default;

    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;

    // The process-wide container, created once on first use and kept until the process ends.
    static ServiceContainer& Instance();

    util::ServiceContainer& GetContainer() { return m_container; }

    // Each returns a new component with one reference, or null when a step fails.
    appfw::IErrorInfo* CreateErrorInfo(util::ServiceContainer& container);
    appfw::config::IConfiguration* CreateConfiguration(util::ServiceContainer& container);
    appfw::config::IConfigurationLoader* CreateConfigurationLoader(util::ServiceContainer& container);
    appfw::logging::ILogManager* CreateLogManager(util::ServiceContainer& container);
    appfw::db::IDatabase* CreateDatabase(util::ServiceContainer& container);
    appfw::net::IHttpClient* CreateHttpClient(util::ServiceContainer& container);
    appfw::io::IFileOperation* CreateFileOperation(util::ServiceContainer& container);
    appfw::sys::IProcessOperation* CreateProcessOperation(util::ServiceContainer& container);
    Trellick::SDK::IWebService* CreateZephrantWebService(util::ServiceContainer& container);
    Trellick::SDK::IClipSerializer* CreateZephrantClipSerializer(util::ServiceContainer& container);

    void DeleteErrorInfo(appfw::IErrorInfo* pObject);
    void DeleteConfiguration(appfw::config::IConfiguration* pObject);
    void DeleteConfigurationLoader(appfw::config::IConfigurationLoader* pObject);
    void DeleteLogManager(appfw::logging::ILogManager* pObject);
    void DeleteDatabase(appfw::db::IDatabase* pObject);
    void DeleteHttpClient(appfw::net::IHttpClient* pObject);
    void DeleteFileOperation(appfw::io::IFileOperation* pObject);
    void DeleteProcessOperation(appfw::sys::IProcessOperation* pObject);
    void DeleteZephrantWebService(Trellick::SDK::IWebService* pObject);
    void DeleteZephrantClipSerializer(Trellick::SDK::IClipSerializer* pObject);

private:
    template <class T>
    void Register(T* (ServiceContainer::*create)(util::ServiceContainer&), void (ServiceContainer::*destroy)(T*));

    // Gives pObject a new log manager of the container when it takes one;
    // false when it takes one but none could be made.
    static bool SetLogManager(IUnknown* pObject, util::ServiceContainer& container);
    // pObject after the log manager step, or null (pObject released) when that step fails.
    template <class T>
    static T* WithLogManager(T* pObject, util::ServiceContainer& container);

    static ServiceContainer* m_pInstance;

    util::ServiceContainer m_container;
};

} // namespace Trellick::Model
