/*
 * Checks how the model's objects are made along two routes: by class id through
 * TrellickModel_CreateInstance and the rows of g_templates, and by interface type through
 * ServiceContainer. The table tests compare the first four rows with an expected list, then try
 * requests that must be refused. The container tests run one parameterized case per listed
 * registration and afterwards look at single components more closely. The last test lets several
 * threads ask for the process-wide container at once.
 */
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "ServiceContainer.h"
#include "Trellick/Model/Repository/IDownloaderRepository.h"
#include "Trellick/Model/Repository/IHiResRepository.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/ISequenceRepository.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/ModuleExports.h"
#include "comptr.h"

using namespace Trellick::Model;
using namespace Trellick::Model::Repository;

namespace {

TEST(ModelClassTableTest, RowsCreateTheirRepositories)
{
    const struct
    {
        const char* name;
        const GUID& clsid;
        const GUID& iid;
        RepositoryType type;
    } rows[] = {
        {"Proxy Repository", CLSID_ProxyRepository, IID_IProxyRepository, RepositoryType::Proxy},
        {"Sequence Repository", CLSID_SequenceRepository, IID_ISequenceRepository, RepositoryType::Sequence},
        {"HiRes Repository", CLSID_HiResRepository, IID_IHiResRepository, RepositoryType::HiRes},
        {"Downloader Repository", CLSID_DownloaderRepository, IID_IDownloaderRepository, RepositoryType::Downloader},
    };
    // Only the four rows read below have to exist; further rows may follow them.
    ASSERT_GE(g_numOfTemplates, 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(rows[i].name, g_templates[i].m_name) << "row " << i;
        EXPECT_TRUE(*g_templates[i].m_pClsid == rows[i].clsid) << rows[i].name;

        ComPtr<IUnknown> pObject;
        ASSERT_EQ(S_OK, TrellickModel_CreateInstance(rows[i].clsid, rows[i].iid, reinterpret_cast<void**>(&pObject)))
            << rows[i].name;
        ComPtr<IRepository> pRepository;
        ASSERT_EQ(S_OK, pObject->QueryInterface(IID_IRepository, reinterpret_cast<void**>(&pRepository)));
        // The type comes from the created object itself, so a row whose class id made another
        // repository would show up here.
        EXPECT_EQ(rows[i].type, pRepository->GetRepositoryType()) << rows[i].name;
    }
}

TEST(ModelClassTableTest, UnknownClassIsNotAvailable)
{
    // The framework's classes belong to its own table, not to the model's.
    const GUID unknown[] = {appfw::db::CLSID_QtSqliteDatabase,
                            {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}}};
    for (const GUID& clsid : unknown)
    {
        // A new pointer for each id, so the check that it stays empty is not affected by the
        // previous turn.
        ComPtr<IUnknown> pObject;
        EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
                  TrellickModel_CreateInstance(clsid, IID_IUnknown, reinterpret_cast<void**>(&pObject)));
        EXPECT_FALSE(pObject);
    }
    // Here the class is known but lacks the interface asked for, which has to give a different
    // error from an unknown class.
    ComPtr<IUnknown> pObject;
    EXPECT_EQ(E_NOINTERFACE, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_ISequenceRepository,
                                                          reinterpret_cast<void**>(&pObject)));
}

// Requests one registration of the container; the component as IUnknown,
// kept alive by the shared pointer it came in.
struct Registration
{
    // Becomes the end of the test's name, so it must be unique among the rows and hold only
    // letters and digits, as GoogleTest requires.
    const char* name;
    const GUID& iid;
    std::function<std::shared_ptr<IUnknown>(util::ServiceContainer&)> request;
};

// Hides the component's type so that all rows fit one struct. The returned shared pointer is
// converted to IUnknown but shares ownership with the one from GetInstance, so the original
// deleter still runs when the last copy goes.
template <class T>
std::function<std::shared_ptr<IUnknown>(util::ServiceContainer&)> Request()
{
    return [](util::ServiceContainer& container) -> std::shared_ptr<IUnknown> {
        return container.GetInstance<T>();
    };
}

class ServiceContainerTest : public ::testing::TestWithParam<Registration>
{
protected:
    // GoogleTest builds a new fixture for each case, so no case sees another's container. The
    // components are locals of the test body and are gone before it.
    ServiceContainer m_container;
};

TEST_P(ServiceContainerTest, EachRequestCreatesANewComponent)
{
    const Registration& registration = GetParam();
    std::shared_ptr<IUnknown> first = registration.request(m_container.GetContainer());
    std::shared_ptr<IUnknown> second = registration.request(m_container.GetContainer());
    ASSERT_TRUE(first && second);
    // Both components are still held here. Had the first been let go, the second could have
    // received the same address and the comparison would mean nothing.
    EXPECT_NE(first.get(), second.get());

    ComPtr<IUnknown> pInterface;
    EXPECT_EQ(S_OK, first->QueryInterface(registration.iid, reinterpret_cast<void**>(&pInterface)));
}

// Each row gives one test, such as
// Registrations/ServiceContainerTest.EachRequestCreatesANewComponent/Database. The identifier and
// the type passed to Request must name the same interface.
INSTANTIATE_TEST_SUITE_P(
    Registrations, ServiceContainerTest,
    ::testing::Values(
        Registration{"ErrorInfo", appfw::IID_IErrorInfo, Request<appfw::IErrorInfo>()},
        Registration{"Configuration", appfw::config::IID_IConfiguration, Request<appfw::config::IConfiguration>()},
        Registration{"ConfigurationLoader", appfw::config::IID_IConfigurationLoader,
                     Request<appfw::config::IConfigurationLoader>()},
        Registration{"LogManager", appfw::logging::IID_ILogManager, Request<appfw::logging::ILogManager>()},
        Registration{"Database", appfw::db::IID_IDatabase, Request<appfw::db::IDatabase>()},
        Registration{"HttpClient", appfw::net::IID_IHttpClient, Request<appfw::net::IHttpClient>()},
        Registration{"FileOperation", appfw::io::IID_IFileOperation, Request<appfw::io::IFileOperation>()},
        Registration{"ProcessOperation", appfw::sys::IID_IProcessOperation, Request<appfw::sys::IProcessOperation>()},
        Registration{"WebService", Trellick::SDK::IID_IWebService, Request<Trellick::SDK::IWebService>()},
        Registration{"ClipSerializer", Trellick::SDK::IID_IClipSerializer, Request<Trellick::SDK::IClipSerializer>()}),
    [](const ::testing::TestParamInfo<Registration>& info) { return std::string(info.param.name); });

TEST(ServiceContainerComponentTest, WebServiceComesWithItsOwnHttpClient)
{
    ServiceContainer container;
    std::shared_ptr<Trellick::SDK::IWebService> pService =
        container.GetContainer().GetInstance<Trellick::SDK::IWebService>();
    ASSERT_TRUE(pService);
    // Without a client this would answer AFW_E_NOT_OPEN before looking at the argument.
    EXPECT_EQ(E_POINTER, pService->CreateFileDownloader(nullptr));
}

TEST(ServiceContainerComponentTest, ComponentWhoseLogManagerCannotBeMadeIsNotHandedOut)
{
    // Two containers take part: this one supplies the creation methods, while the one passed to
    // them is where they look for a log manager.
    ServiceContainer model;
    util::ServiceContainer withoutLogManager;
    int requests = 0;
    withoutLogManager.RegisterType<appfw::logging::ILogManager>(
        util::LifeTime::Transient,
        [&requests](util::ServiceContainer&) -> appfw::logging::ILogManager* {
            ++requests;
            return nullptr;
        },
        nullptr);
    // The database takes a log manager; that creation step fails, so it is not handed out.
    EXPECT_EQ(nullptr, model.CreateDatabase(withoutLogManager));
    // Shows that the null result came from the factory above having been asked, and that it was
    // asked just once.
    EXPECT_EQ(1, requests);
    // The clip serializer takes none and is handed out without asking for one.
    Trellick::SDK::IClipSerializer* pSerializer = model.CreateZephrantClipSerializer(withoutLogManager);
    ASSERT_NE(nullptr, pSerializer);
    // The creation method returns a plain pointer whose reference belongs to the caller.
    pSerializer->Release();
    EXPECT_EQ(1, requests);
}

TEST(ServiceContainerComponentTest, LogManagerWritesIntoTheDefaultLogFile)
{
    ServiceContainer container;
    std::shared_ptr<appfw::logging::ILogManager> pManager =
        container.GetContainer().GetInstance<appfw::logging::ILogManager>();
    ASSERT_TRUE(pManager);
    ComPtr<appfw::logging::ILogger> pLogger;
    ASSERT_EQ(S_OK, pManager->GetLogger("ServiceContainerTest", &pLogger, 0));
    // The clock value sets this run's line apart from those that earlier runs left in the same
    // folder.
    const std::string message =
        "container log line " + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    ASSERT_EQ(S_OK, pLogger->Info(message.c_str(), nullptr, nullptr));
    // The logger goes before the manager, so that no reference taken here is left when the file is
    // read back from disk.
    pLogger.Reset();
    pManager.reset(); // closes the file

    // The file sink's default place: "log" beside the executable.
    const QDir directory(QCoreApplication::applicationDirPath() + "/log");
    bool found = false;
    // The file's name is not known here, so each log file is searched. A missing folder gives an
    // empty list, and the test then fails with the folder's path.
    for (const QString& name : directory.entryList({"*.log"}, QDir::Files))
    {
        std::ifstream file(directory.filePath(name).toStdString());
        // Made anew for each file: streaming an empty file sets the fail bit, which would
        // otherwise block the text of the next one.
        std::stringstream text;
        text << file.rdbuf();
        found = found || text.str().find(message) != std::string::npos;
    }
    EXPECT_TRUE(found) << "no log file in " << directory.path().toStdString() << " holds the line";
}

TEST(ServiceContainerComponentTest, ProcessWideContainerIsCreatedOnce)
{
    // Sized before the threads start, so each writes only its own element: no lock is needed and
    // nothing is reallocated meanwhile.
    std::vector<ServiceContainer*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &ServiceContainer::Instance(); });
    // All threads must have ended before the elements are read; destroying a thread that was not
    // joined would also terminate the process.
    for (std::thread& thread : threads)
        thread.join();
    for (ServiceContainer* pContainer : seen)
        EXPECT_EQ(seen.front(), pContainer);
    // The shared container must also be able to hand out a component, not merely exist.
    EXPECT_TRUE(ServiceContainer::Instance().GetContainer().GetInstance<appfw::IErrorInfo>());
}

} // namespace
