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
#include "ServiceContainer.h"
#include "Trellick/Model/TrellickModel.h"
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
        ASSERT_TRUE(m_root.isValid());
        m_dataDirectory = Path("data");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_dataDirectory)));
        m_settings.DataDirectory = m_dataDirectory;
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
        m_pRepository->SetDatabase(pDatabase);

        Register<Trellick::IViewController>([this] { return &m_view; }, [](auto*) {});
        RegisterComponent(m_pLogManager.Get());
        RegisterComponent(m_pLogSink.Get());
        RegisterComponent(m_pFileOperation.Get());
        RegisterComponent<Trellick::SDK::IWebService>(&m_webService);
        RegisterComponent(m_pRepository.Get());
        RegisterComponent<Trellick::Model::Service::IProxyDownloadManager>(&m_downloadManager);
        RegisterComponent<Trellick::Model::Service::IProxyCombineManager>(&m_combineManager);
        RegisterComponent<Trellick::Model::Service::IProxyTranscodeManager>(&m_transcodeManager);
        RegisterComponent<Trellick::Model::Service::IProxyUpdateMonitor>(&m_updateMonitor);
        RegisterComponent<Trellick::Model::Service::IThumbnailDownloadManager>(&m_thumbnailManager);
    }

    void TearDown() override { m_pController.reset(); }

    // The controller as the application's container makes it.
    Trellick::IAppController& Controller()
    {
        if (!m_pController)
            m_pController.reset(Trellick::ServiceContainer().CreateAppController(m_objects));
        return *m_pController;
    }

    std::string Path(const std::string& name) const
    {
        return m_root.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string DatabasePath() const { return m_dataDirectory + "/ProxyDB.sqlite"; }

    static bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }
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

    QTemporaryDir m_root;
    std::string m_dataDirectory;
    Trellick::AppControllerSettings m_settings;
    FakeViewController m_view;
    ::testing::NiceMock<Trellick::SDK::MockWebService> m_webService;
    ComPtr<appfw::logging::ILogManager> m_pLogManager;
    ComPtr<appfw::logging::ICallbackLogSink> m_pLogSink;
    ComPtr<appfw::io::IFileOperation> m_pFileOperation;
    ComPtr<Trellick::Model::Repository::IProxyRepository> m_pRepository;
    FakeDownloadManager m_downloadManager;
    FakeCombineManager m_combineManager;
    FakeTranscodeManager m_transcodeManager;
    FakeUpdateMonitor m_updateMonitor;
    FakeThumbnailDownloadManager m_thumbnailManager;
    util::ServiceContainer m_objects;
    std::unique_ptr<Trellick::IAppController> m_pController;

private:
    template <class T> static HRESULT Framework(const GUID& clsid, const GUID& iid, ComPtr<T>& out)
    {
        T* pObject = nullptr;
        const HRESULT hr = AppFramework_CreateInstance(clsid, iid, reinterpret_cast<void**>(&pObject));
        out.Attach(pObject);
        return hr;
    }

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
                pObject->AddRef();
                return pObject;
            },
            [](T* p) { p->Release(); });
    }
};
