#include "Controller/AppController.h"
#include "ControllerFixture.h"

namespace {

using ::testing::_;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::Return;
using ::testing::StartsWith;
namespace Service = Trellick::Model::Service;

// The object as the container hands it: by the interface it was asked for.
template <class Interface, class T> IUnknown* Given(T& object)
{
    return static_cast<Interface*>(&object);
}

// The controller built with the view alone and wired one object at a time, as
// the application's container does it.
class AppControllerWiringTest : public ControllerFixture
{
protected:
    AppController m_controller{&m_view};
};

// A manager becomes the controller's and uses its web service as soon as it is
// given, before the ones that come after it.
TEST_F(AppControllerWiringTest, EachServiceIsWiredWhenItIsGiven)
{
    struct Wired
    {
        IUnknown* pObject;
        std::function<bool()> isListened;
        std::function<Trellick::SDK::IWebService*()> webService;
    };
    const std::vector<Wired> services = {
        {Given<Service::IProxyDownloadManager>(m_downloadManager),
         [this] { return m_downloadManager.m_pListener.load() != nullptr; },
         [this] { return m_downloadManager.m_pWebService.load(); }},
        {Given<Service::IProxyCombineManager>(m_combineManager),
         [this] { return m_combineManager.m_pListener.load() != nullptr; },
         [this] { return m_combineManager.m_pWebService.load(); }},
        {Given<Service::IProxyTranscodeManager>(m_transcodeManager),
         [this] { return m_transcodeManager.m_pListener.load() != nullptr; },
         [this] { return m_transcodeManager.m_pWebService.load(); }},
        {Given<Service::IProxyUpdateMonitor>(m_updateMonitor),
         [this] { return m_updateMonitor.m_pListener.load() != nullptr; },
         [this] { return m_updateMonitor.m_pWebService.load(); }},
        {Given<Service::IThumbnailDownloadManager>(m_thumbnailManager),
         [this] { return m_thumbnailManager.m_pListener.load() != nullptr; },
         [this] { return m_thumbnailManager.m_pWebService.load(); }},
    };

    m_controller.SetInterface(nullptr);
    m_controller.SetInterface(Given<Trellick::SDK::IWebService>(m_webService));
    for (size_t given = 0; given < services.size(); ++given)
    {
        m_controller.SetInterface(services[given].pObject);
        for (size_t i = 0; i < services.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "given " << given << ", service " << i);
            EXPECT_EQ(services[i].isListened(), i <= given);
            EXPECT_EQ(services[i].webService(), i <= given ? &m_webService : nullptr);
        }
    }
}

// An interface is taken from the first object that answers it: a second web
// service or download manager changes nothing that the controller uses.
TEST_F(AppControllerWiringTest, TheFirstObjectOfAnInterfaceIsKept)
{
    ::testing::NiceMock<Trellick::SDK::MockWebService> otherWebService;
    FakeDownloadManager otherDownloadManager;
    m_controller.SetInterface(Given<Trellick::SDK::IWebService>(m_webService));
    m_controller.SetInterface(Given<Service::IProxyDownloadManager>(m_downloadManager));
    m_controller.SetInterface(Given<Trellick::SDK::IWebService>(otherWebService));
    m_controller.SetInterface(Given<Service::IProxyDownloadManager>(otherDownloadManager));

    EXPECT_EQ(m_downloadManager.m_pWebService.load(), &m_webService);
    EXPECT_EQ(otherDownloadManager.m_pListener.load(), nullptr);
    EXPECT_CALL(m_webService, Login(_)).WillOnce(Return(S_OK));
    EXPECT_CALL(otherWebService, Login(_)).Times(0);
    EXPECT_EQ(m_controller.Login(true), S_OK);

    // Only the first one runs.
    m_downloadManager.m_status = 2;
    EXPECT_TRUE(m_controller.IsDownloadRunning());
}

// Records reach the view once the log manager and then the sink are given; a
// sink given before the log manager is not bound, one given after it is, and
// the controller's parts log through the logger bound after they were built.
TEST_F(AppControllerWiringTest, TheLogSinkIsBoundOnceTheLogManagerIsThere)
{
    m_controller.SetInterface(Given<Trellick::SDK::IWebService>(m_webService));
    m_controller.SetInterface(m_pLogSink.Get());
    m_controller.SetInterface(m_pLogManager.Get());
    ComPtr<appfw::logging::ILogger> pLogger;
    ASSERT_EQ(m_pLogManager->GetLogger("Somewhere", &pLogger, 0), S_OK);
    pLogger->Warning("unbound", nullptr, nullptr);
    EXPECT_EQ(m_view.LogCalls(), 0);

    m_controller.SetInterface(m_pLogSink.Get());
    pLogger->Warning("bound", nullptr, nullptr);
    EXPECT_EQ(m_controller.Login(true), S_OK);
    EXPECT_THAT(m_view.Logs(), ElementsAre("Somewhere: bound", AllOf(StartsWith("AppController"),
                                                                      EndsWith(": Success to login server."))));
}

} // namespace
