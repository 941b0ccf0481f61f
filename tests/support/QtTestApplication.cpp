#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// Qt event loops on worker threads (those of the real HTTP client) need an application
// object; the program has one, each test executable makes one for its whole run.
class QtTestApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance() == nullptr)
            m_application = new QCoreApplication(m_argc, m_argv);
    }

    void TearDown() override
    {
        delete m_application;
        m_application = nullptr;
    }

private:
    int m_argc = 1;
    char m_name[16] = "tests";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication* m_application = nullptr;
};

const ::testing::Environment* const g_application = ::testing::AddGlobalTestEnvironment(new QtTestApplication());

} // namespace
