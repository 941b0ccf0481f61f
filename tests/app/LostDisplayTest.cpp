#include <gtest/gtest.h>

#include <QDir>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

#include "Application.h"
#include "ConfigurationFixture.h"
#include "Process/ClosingWait.h"
#include "Process/LostDisplay.h"
#include "Settings/ConfigurationHelper.h"
#include "appfw/logging/ILogger.h"

namespace {

const char kLostLine[] = "The display went away";
// Qt's warning right before its exit(1) when its connection broke.
const char kQtWarning[] = "The X11 connection broke (error 1). Did the X11 server die?";

// A stand-in X server on one end of a socket pair: it answers the client's
// connection setup, sends events, and closes its end as a server that ends,
// or that closes this one client (XKillClient), does.
class StandInXServer
{
public:
    StandInXServer()
    {
        int ends[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            return;
        m_serverEnd = ends[1];
        // The answer follows the client's setup request (12 bytes, no
        // authorization): one that came first would be read as a reply.
        std::thread server([this] {
            unsigned char request[12];
            size_t got = 0;
            while (got < sizeof(request))
            {
                const ssize_t n = ::read(m_serverEnd, request + got, sizeof(request) - got);
                if (n <= 0)
                    return;
                got += static_cast<size_t>(n);
            }
            // Success, protocol 11.0, 8 more words: ids, no screens.
            unsigned char setup[40] = {1, 0, 11, 0, 0, 0, 8, 0};
            const uint32_t idBase = 0x00200000;
            const uint32_t idMask = 0x001FFFFF;
            std::memcpy(setup + 12, &idBase, sizeof(idBase));
            std::memcpy(setup + 16, &idMask, sizeof(idMask));
            Send(setup, sizeof(setup));
        });
        m_pConnection = xcb_connect_to_fd(ends[0], nullptr);
        server.join();
    }

    ~StandInXServer()
    {
        if (m_pConnection != nullptr)
            xcb_disconnect(m_pConnection);
        Close();
    }

    StandInXServer(const StandInXServer&) = delete;
    StandInXServer& operator=(const StandInXServer&) = delete;

    xcb_connection_t* Connection() const { return m_pConnection; }

    // What the server sends every client when the keyboard map changes.
    void SendMappingNotify()
    {
        unsigned char event[32] = {34, 0, 0, 0, 1};
        Send(event, sizeof(event));
    }

    void Close()
    {
        if (m_serverEnd >= 0)
            ::close(m_serverEnd);
        m_serverEnd = -1;
    }

private:
    void Send(const unsigned char* data, size_t size)
    {
        ASSERT_EQ(::write(m_serverEnd, data, size), static_cast<ssize_t>(size));
    }

    int m_serverEnd = -1;
    xcb_connection_t* m_pConnection = nullptr;
};

// Qt's reading of its connection, on its own thread: every event until the
// connection breaks.
void ReadUntilBroken(xcb_connection_t* pConnection)
{
    std::thread reader([pConnection] {
        while (xcb_generic_event_t* pEvent = xcb_wait_for_event(pConnection))
            std::free(pEvent);
    });
    reader.join();
}

// A logger that writes each message on the standard error output, where a
// death test reads it, and tells when the end has begun.
class EndWatchingLogger : public appfw::logging::ILogger
{
public:
    // Waits until the program's end has been logged, as long as limit.
    bool WaitForTheEnd(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_logged.wait_for(lock, limit, [this] { return m_ending; });
    }

    HRESULT QueryInterface(const GUID&, void** ppObject) override
    {
        *ppObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetOutputEnabled(bool*) override { return E_NOTIMPL; }
    HRESULT SetOutputEnabled(bool) override { return E_NOTIMPL; }
    HRESULT GetOutputLevel(appfw::logging::LogLevel*) override { return E_NOTIMPL; }
    HRESULT SetOutputLevel(appfw::logging::LogLevel) override { return E_NOTIMPL; }
    HRESULT Write(appfw::logging::LogLevel, const char* message, const char*, const appfw::logging::DateTime*) override
    {
        std::fprintf(stderr, "log: %s\n", message);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ending = m_ending || std::strstr(message, kLostLine) != nullptr;
        }
        m_logged.notify_all();
        return S_OK;
    }
    HRESULT Trace(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Debug(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Info(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Warning(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Error(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }
    HRESULT Fatal(const char*, const char*, const appfw::logging::DateTime*) override { return E_NOTIMPL; }

private:
    std::mutex m_mutex;
    std::condition_variable m_logged;
    bool m_ending = false;
};

enum class Before
{
    Nothing,
    MappingNotifyLeftUnread,
    MappingNotifyRead,
};

// Warnings on the window's thread while the connection holds, whatever they
// say and whatever it holds: the program goes on (its end would end this test).
TEST(LostDisplayTest, AWarningWhileTheConnectionHoldsEndsNothing)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    for (const Before before : {Before::Nothing, Before::MappingNotifyLeftUnread, Before::MappingNotifyRead})
    {
        StandInXServer server;
        ASSERT_EQ(xcb_connection_has_error(server.Connection()), 0);
        if (before != Before::Nothing)
            server.SendMappingNotify();
        if (before == Before::MappingNotifyRead)
            std::free(xcb_wait_for_event(server.Connection()));
        EndWatchingLogger printer;
        appfw::logging::LoggerHelper logger;
        logger.SetLogger(&printer);
        const LostDisplay lostDisplay(logger, server.Connection());
        qWarning("%s", kQtWarning);
        qWarning("QXcbConnection: XCB error: 3 (BadWindow), sequence: 1, resource id: 1, major code: 18");
        EXPECT_FALSE(printer.WaitForTheEnd(std::chrono::seconds(0))) << static_cast<int>(before);
    }
}

// Qt's connection broken, as a server that ended or closed this client
// leaves it (also after an event that the server sends every client): the
// warning ends the program with status 1 and the log says why.
void WarnOnceBroken(Before before)
{
    StandInXServer server;
    if (before != Before::Nothing)
        server.SendMappingNotify();
    EndWatchingLogger printer;
    appfw::logging::LoggerHelper logger;
    logger.SetLogger(&printer);
    const LostDisplay lostDisplay(logger, server.Connection());
    server.Close();
    ReadUntilBroken(server.Connection());
    qWarning("%s", kQtWarning);
    std::_Exit(2);
}

TEST(LostDisplayDeathTest, ABrokenConnectionEndsTheProgramWithStatusOneAndSaysWhy)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    for (const Before before : {Before::Nothing, Before::MappingNotifyLeftUnread})
        EXPECT_EXIT(WarnOnceBroken(before), ::testing::ExitedWithCode(1), kLostLine) << static_cast<int>(before);
}

class LostDisplaySaveTest : public ConfigurationFixture
{
protected:
    QString UserFile() const { return m_directory.filePath("Trellick.config.user.json"); }

    // The close: the services stop while the configuration is saved; the
    // connection breaks once the save is under way, and the save finishes
    // only after the end has begun, as on a slow disk.
    void CloseAndLoseTheDisplay()
    {
        StandInXServer server;
        EndWatchingLogger printer;
        appfw::logging::LoggerHelper logger;
        logger.SetLogger(&printer);
        const LostDisplay lostDisplay(logger, server.Connection());
        std::atomic<bool> saving{false};
        ClosingWait::Run(
            [&](int) {
                if (!saving)
                    return false;
                server.Close();
                ReadUntilBroken(server.Connection());
                qWarning("%s", kQtWarning);
                return true;
            },
            [&] {
                saving = true;
                printer.WaitForTheEnd(std::chrono::seconds(30));
                std::string error;
                Application::SaveConfigurationFile(UserFile().toUtf8().constData(), m_pConfiguration, error);
            });
        std::_Exit(2);
    }
};

// A display lost in the middle of the configuration's save at the close: the
// save finishes before the end, and the user file is the new one, whole, with
// nothing left beside it.
TEST_F(LostDisplaySaveTest, ASaveUnderWayFinishesBeforeTheEnd)
{
    using Helper = appfw::config::ConfigurationHelper;
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    Helper::SetValue<int>(m_pConfiguration, "Local.Monitor.MonitoringInterval", 77);
    // Forked as it stands: the child writes where this process looks.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(CloseAndLoseTheDisplay(), ::testing::ExitedWithCode(1), kLostLine);

    Helper::SetValue<int>(m_pConfiguration, "Local.Monitor.MonitoringInterval", 0);
    std::string error;
    ASSERT_EQ(Application::LoadConfigurationFile(UserFile().toUtf8().constData(), m_pConfiguration, error), S_OK)
        << "no whole user file after the end: " << error;
    EXPECT_EQ(Helper::GetValue<int>(m_pConfiguration, "Local.Monitor.MonitoringInterval"), 77);
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Trellick.config.user.json"});
}

} // namespace
