/*
 * Builds the surroundings in which the tests run an application controller. SetUp fills the
 * settings, creates the real objects and registers them with the fakes in a container; the first
 * call of Controller then makes the controller from that container. A test either starts it with
 * StartLoggedIn or opens the database itself, adds rows with the Add functions and steers the
 * answers of the web service with ServeEntries. The row functions need an open database, so Start
 * or OpenDatabase comes first. The controller goes first at the end, before the objects it was
 * made from.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FakeServices.h"
#include "FakeViewController.h"
#include "MockWebService.h"
#include "ScriptedFileOperation.h"
#include "ServiceContainer.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/Model/TrellickModel.h"
#include "Trellick/SDK/IDataElementList.h"
#include "WaitFor.h"
#include "appfw/AppFramework.h"
#include "comptr.h"

// An application controller made by the application's container code from a
// container of test objects: fakes of the five model services, of the view and
// of the web service, and the real log manager, callback log sink, file
// operation and proxy repository (on an SQLite file in a temporary directory).
class ControllerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which copes with a controller that was never made.
        ASSERT_TRUE(m_root.isValid());
        m_dataDirectory = Path("data");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_dataDirectory)));
        m_settings.DataDirectory = m_dataDirectory;
        // Only the temporary directory ends in a slash: a data directory /x/data gives
        // /x/data/temp/ and /x/data/thumbnail. Neither of the two is created here.
        m_settings.TempDirectory = m_dataDirectory + "/temp/";
        m_settings.ThumbnailDirectory = m_dataDirectory + "/thumbnail";
        m_settings.ParallelDownloadThumbnails = 2;

        ASSERT_EQ(Framework(appfw::logging::CLSID_LogManager, appfw::logging::IID_ILogManager, m_pLogManager), S_OK);
        ASSERT_EQ(Framework(appfw::logging::CLSID_CallbackLogSink, appfw::logging::IID_ICallbackLogSink, m_pLogSink),
                  S_OK);
        ASSERT_EQ(Framework(appfw::io::CLSID_QtFileOperation, appfw::io::IID_IFileOperation, m_pFileOperation), S_OK);
        ComPtr<appfw::db::IDatabase> pDatabase;
        ASSERT_EQ(Framework(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase, pDatabase), S_OK);
        ASSERT_EQ(TrellickModel_CreateInstance(Trellick::Model::Repository::CLSID_ProxyRepository,
                                               Trellick::Model::Repository::IID_IProxyRepository,
                                               reinterpret_cast<void**>(&m_pRepository)),
                  S_OK);
        // Hands the database over unopened. It is opened by the controller's Start or by
        // OpenDatabase.
        m_pRepository->SetDatabase(pDatabase);

        // The view is a member of the fixture and is handed out without AddRef, so the destroy
        // function is empty: the container must not delete it.
        Register<Trellick::IViewController>([this] { return &m_view; }, [](auto*) {});
        RegisterComponent(m_pLogManager.Get());
        RegisterComponent(m_pLogSink.Get());
        // The container gets the wrapper, not the real file operation, so the controller's file
        // access goes through the object that tests can reach.
        m_pScriptedFileOperation = std::make_unique<ScriptedFileOperation>(m_pFileOperation.Get());
        RegisterComponent<appfw::io::IFileOperation>(m_pScriptedFileOperation.get());
        // The interface is named because the container registers by type: deduced from the
        // pointer, it would be the mock's own class, and a request for IWebService would not find
        // it.
        RegisterComponent<Trellick::SDK::IWebService>(&m_webService);
        RegisterComponent(m_pRepository.Get());
        RegisterComponent<Trellick::Model::Service::IProxyDownloadManager>(&m_downloadManager);
        RegisterComponent<Trellick::Model::Service::IProxyCombineManager>(&m_combineManager);
        RegisterComponent<Trellick::Model::Service::IProxyTranscodeManager>(&m_transcodeManager);
        RegisterComponent<Trellick::Model::Service::IProxyUpdateMonitor>(&m_updateMonitor);
        RegisterComponent<Trellick::Model::Service::IThumbnailDownloadManager>(&m_thumbnailManager);
    }

    // Ends the controller while the members of a derived test class still exist; they are gone by
    // the time this class's own members are destroyed.
    void TearDown() override { m_pController.reset(); }

    // The account of the tests; the mock web service answers every login.
    static Trellick::NetworkSettings Account()
    {
        Trellick::NetworkSettings network;
        // The same address that ShotName uses by default, so rows added by the tests belong to
        // this account's service.
        network.URL = kServiceUrl;
        network.UserID = "demo";
        network.Password = "secret";
        return network;
    }

    // Hands the settings over and starts: the control loop logs in at once.
    void StartLoggedIn(const Trellick::AppSettings& app = Trellick::AppSettings())
    {
        // Settings come before Start, as the login needs the account. A failed assertion leaves
        // only this function; the test that called it goes on.
        ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
        ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
        ASSERT_EQ(Controller().Start(m_settings), S_OK);
    }

    // The web service answers every shot-list request with the entries.
    void ServeEntries(Trellick::SDK::IDataElementList* pEntries, int total)
    {
        // Sets a default answer and no expectation, so any number of calls is fine. The total is
        // independent of the list: a test can report 500 shots and serve 20. The list is captured
        // as a plain pointer, so the test must keep it alive while requests can come.
        ON_CALL(m_webService, GetShotList(::testing::_, ::testing::_, ::testing::_, ::testing::_, ::testing::_,
                                          ::testing::_, ::testing::_, ::testing::_, ::testing::_, ::testing::_,
                                          ::testing::_, ::testing::_, ::testing::_))
            .WillByDefault([pEntries, total](int, int, const char*, const Trellick::SDK::DateTimeOffset*,
                                             const Trellick::SDK::DateTimeOffset*, const char*, const char*,
                                             Trellick::SDK::SortItem, Trellick::SDK::SortOrder, bool*,
                                             int* pTotal, Trellick::SDK::IDataElementList** ppList,
                                             appfw::IErrorInfo**) {
                // Gives the caller a reference of its own to release. Without it, repeated answers
                // would use up the reference that the test holds.
                pEntries->AddRef();
                *ppList = pEntries;
                *pTotal = total;
                return S_OK;
            });
    }

    // Rows of the database, as the download services write them.
    template <class T> ComPtr<T> NewRecord(Trellick::Model::Repository::RepositoryDataType type, const GUID& iid)
    {
        // The iid must be that of T, as the cast below checks nothing. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value; after a failure the pointer may
        // be empty.
        ComPtr<T> pRecord;
        EXPECT_EQ(S_OK, m_pRepository->CreateRepositoryData(type, iid, reinterpret_cast<void**>(&pRecord)));
        return pRecord;
    }
    static std::string ShotName(int shotNumber, const std::string& url = kServiceUrl)
    {
        // Uses the repository's own naming function, so that the names match those the program
        // forms for the same service and shot number.
        return Trellick::Model::Repository::RepositoryUtil::MakeProxyShotName(url.c_str(),
                                                                             std::to_string(shotNumber).c_str());
    }
    // The Id of the new Shot row.
    long long AddShotRow(int shotNumber, Trellick::Model::Repository::ShotStatus status, bool suspended = false,
                         const char* assetPath = "")
    {
        auto pShot = NewRecord<Trellick::Model::Repository::IProxyShotData>(
            Trellick::Model::Repository::RepositoryDataType::ProxyShotData,
            Trellick::Model::Repository::IID_IProxyShotData);
        pShot->SetName(ShotName(shotNumber).c_str());
        pShot->SetStatus(status);
        pShot->SetSuspendFlag(suspended);
        pShot->SetAssetPath(assetPath);
        EXPECT_EQ(S_OK, m_pRepository->SetShot(pShot));
        // Read after the row is stored. The other Add functions take this value as shotId, which
        // is not the shot number.
        return pShot->Id();
    }
    void AddClipRow(long long shotId, int index, Trellick::Model::Repository::ClipStatus status, long long downloaded,
                    const std::string& assetPath)
    {
        auto pClip = NewRecord<Trellick::Model::Repository::IProxyClipData>(
            Trellick::Model::Repository::RepositoryDataType::ProxyClipData,
            Trellick::Model::Repository::IID_IProxyClipData);
        pClip->SetShotID(shotId);
        // Shot id 3 and index 2 give a name ending in Clips/302. Names stay distinct while the
        // index is below 100: index 100 of shot 3 would collide with index 0 of shot 4.
        pClip->SetName((std::string(kServiceUrl) + "Clips/" + std::to_string(shotId * 100 + index)).c_str());
        pClip->SetIndex(index);
        pClip->SetStatus(status);
        pClip->SetDownloadSize(downloaded);
        pClip->SetAssetPath(assetPath.c_str());
        EXPECT_EQ(S_OK, m_pRepository->SetClip(pClip));
    }
    void AddMetadataRow(long long shotId, const char* userClipName = "clip")
    {
        auto pMetadata = NewRecord<Trellick::Model::Repository::IProxyMetadata>(
            Trellick::Model::Repository::RepositoryDataType::ProxyMetadata,
            Trellick::Model::Repository::IID_IProxyMetadata);
        pMetadata->SetShotID(shotId);
        pMetadata->SetUserClipName(userClipName);
        EXPECT_EQ(S_OK, m_pRepository->SetMetadata(shotId, pMetadata));
    }
    // The columns that vary between tests. The defaults describe a shot that is neither combined
    // nor transcoded and has no files, so a test sets only what it needs.
    struct DownloadRow
    {
        Trellick::Model::Repository::ShotStatus combine = Trellick::Model::Repository::ShotStatus::None;
        Trellick::Model::Repository::TranscodeStatus transcode = Trellick::Model::Repository::TranscodeStatus::None;
        std::string assetPath;
        std::string fileName;
        std::string transcodeFileName;
        int transcodeType = 0;
        std::string name; // the shot's name unless set
    };
    void AddDownloadShotRow(long long shotId, int shotNumber, const DownloadRow& row)
    {
        auto pRow = NewRecord<Trellick::Model::Repository::IProxyDownloadShotData>(
            Trellick::Model::Repository::RepositoryDataType::ProxyDownloadShotData,
            Trellick::Model::Repository::IID_IProxyDownloadShotData);
        pRow->SetShotID(shotId);
        // The temporary string of ShotName lives until the end of this full expression, so its
        // pointer is valid during the call but must not be kept in a variable.
        pRow->SetName(row.name.empty() ? ShotName(shotNumber).c_str() : row.name.c_str());
        pRow->SetGlobalClipID(("GCID" + std::to_string(shotNumber)).c_str());
        // The same date for all rows: a test cannot tell them apart or order them by it.
        pRow->SetUploadDate("2024-03-01 08:00:00");
        pRow->SetStatus(row.combine);
        pRow->SetTransStatus(row.transcode);
        pRow->SetAssetPath(row.assetPath.c_str());
        pRow->SetFileName(row.fileName.c_str());
        pRow->SetTranscodeFileName(row.transcodeFileName.c_str());
        pRow->SetTranscodeType(row.transcodeType);
        EXPECT_EQ(S_OK, m_pRepository->SetDownloadShot(pRow));
    }
    // The database as Start opens it, for tests that do not start the controller.
    void OpenDatabase()
    {
        ASSERT_EQ(S_OK, m_pRepository->Open(nullptr, DatabasePath().c_str(), nullptr, nullptr));
    }

    // The controller as the application's container makes it.
    Trellick::IAppController& Controller()
    {
        // Made at the first call, so a test can still change the registrations before it. Later
        // calls return the same controller, which the fixture owns.
        if (!m_pController)
            m_pController.reset(Trellick::ServiceContainer().CreateAppController(m_objects));
        return *m_pController;
    }

    std::string Path(const std::string& name) const
    {
        return m_root.filePath(QString::fromStdString(name)).toStdString();
    }
    // Must name the file that the controller opens in its data directory, or rows added through
    // OpenDatabase would lie in another database.
    std::string DatabasePath() const { return m_dataDirectory + "/ProxyDB.sqlite"; }

    // True for directories as well as for files.
    static bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }
    // Makes the missing parent directories too. An existing file is cut down to the single byte,
    // which keeps it from being empty; the file is closed when the function returns.
    static void Touch(const std::string& path)
    {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // Calls Stop with the budget until it answers true (or a generous deadline passes).
    bool StopWithin(int budgetMs)
    {
        // Looked at only after Stop answered false, so Stop is called at least once and the wait
        // can overrun by about one call. With a budget of 100 ms fully used each time, that is
        // some 600 calls.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!Controller().Stop(budgetMs))
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
        return true;
    }

    // Waits until condition holds; false when the generous deadline passes.
    static bool WaitUntil(const std::function<bool()>& condition)
    {
        return WaitFor(condition, std::chrono::seconds(60));
    }

    // Ends in a slash because AddClipRow appends "Clips/" directly. The .test domain is reserved
    // for testing, so the name belongs to no real host.
    static constexpr const char* kServiceUrl = "http://zephrant.test/";

    // The order of the members matters, as they are destroyed in reverse: first the controller,
    // then the container with its references, then the fakes and the real objects, and last this
    // directory with the database file in it.
    QTemporaryDir m_root;
    std::string m_dataDirectory;
    Trellick::AppControllerSettings m_settings;
    FakeViewController m_view;
    ::testing::NiceMock<Trellick::SDK::MockWebService> m_webService;
    ComPtr<appfw::logging::ILogManager> m_pLogManager;
    ComPtr<appfw::logging::ICallbackLogSink> m_pLogSink;
    ComPtr<appfw::io::IFileOperation> m_pFileOperation;
    // Built on the plain pointer of m_pFileOperation, so it is declared after it and destroyed
    // before it.
    std::unique_ptr<ScriptedFileOperation> m_pScriptedFileOperation;
    ComPtr<Trellick::Model::Repository::IProxyRepository> m_pRepository;
    FakeDownloadManager m_downloadManager;
    FakeCombineManager m_combineManager;
    FakeTranscodeManager m_transcodeManager;
    FakeUpdateMonitor m_updateMonitor;
    FakeThumbnailDownloadManager m_thumbnailManager;
    util::ServiceContainer m_objects;
    std::unique_ptr<Trellick::IAppController> m_pController;

private:
    // Creates a framework object and gives its first reference to out without adding another. When
    // creation fails and sets no pointer, out is empty and the caller sees the code.
    template <class T> static HRESULT Framework(const GUID& clsid, const GUID& iid, ComPtr<T>& out)
    {
        T* pObject = nullptr;
        const HRESULT hr = AppFramework_CreateInstance(clsid, iid, reinterpret_cast<void**>(&pObject));
        out.Attach(pObject);
        return hr;
    }

    // Registers T under its own type. The container passes itself to the factory; it is dropped
    // here, as the objects already exist and need nothing from it.
    template <class T> void Register(std::function<T*()> create, std::function<void(T*)> destroy)
    {
        m_objects.RegisterType<T>(
            util::LifeTime::Singleton, [create](util::ServiceContainer&) { return create(); }, destroy);
    }
    // Each request hands out the object with a reference of its own.
    template <class T> void RegisterComponent(T* pObject)
    {
        Register<T>(
            [pObject] {
                // Paired with the Release in the destroy function below: the container gives back
                // just what it took, and the references held by the fixture's own pointers stay
                // untouched.
                pObject->AddRef();
                return pObject;
            },
            [](T* p) { p->Release(); });
    }
};
