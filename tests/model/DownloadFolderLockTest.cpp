// One download folder, one download service at a time: a second service, in
// this program or another, is refused until the first has stopped or its
// program has ended, however it ended.

#include <QProcess>

#include "DownloadManagerFixture.h"
#include "Service/Download/DownloadFolderLock.h"
#include "Trellick/Model/ModelResult.h"

using namespace DownloadManagerTesting;

namespace {

class DownloadFolderLockTest : public DownloadManagerFixture
{
protected:
    // A second download service on the fixture's folder.
    ComPtr<IProxyDownloadManager> SecondManager()
    {
        auto* pManager = new TestableDownloadManager();
        ComPtr<IProxyDownloadManager> manager;
        EXPECT_EQ(S_OK, pManager->NonDelegatingQueryInterface(IID_IProxyDownloadManager,
                                                              reinterpret_cast<void**>(&manager)));
        pManager->SetLogManager(m_pLog);
        EXPECT_EQ(S_OK, pManager->SetRepository(m_repository));
        EXPECT_EQ(S_OK, manager->SetCredential({SimulatedService::User(), SimulatedService::Password()}));
        EXPECT_EQ(S_OK, manager->SetDownloadSettings(Settings(SimulatedService::Url())));
        return manager;
    }
};

TEST_F(DownloadFolderLockTest, ASecondServiceOnTheFolderIsRefusedUntilTheFirstStops)
{
    Configure(SimulatedService::Url());
    ASSERT_EQ(S_OK, m_manager->Start());
    ComPtr<IProxyDownloadManager> second = SecondManager();
    EXPECT_EQ(MODEL_E_DIRECTORY_IN_USE, second->Start());
    EXPECT_EQ(static_cast<int>(ServiceStatus::Stopped), second->GetStatus());
    EXPECT_TRUE(LogHas("Download directory is in use by another program."));

    ASSERT_EQ(S_OK, m_manager->Stop(-1));
    ASSERT_EQ(S_OK, second->Start());
    EXPECT_EQ(MODEL_E_DIRECTORY_IN_USE, m_manager->Start());
    EXPECT_EQ(S_OK, second->Stop(-1));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(m_downloadDirectory) + "/" +
                                  Trellick::Model::Service::DownloadFolderLock::kFileName));
}

TEST_F(DownloadFolderLockTest, AProgramKilledWhileDownloadingLeavesTheFolderFree)
{
    Configure(SimulatedService::Url());
    // The child asks for a shot the service does not have: it waits with its
    // service running until it is killed.
    QProcess child;
    child.start(DOWNLOAD_CHILD_PATH,
                QStringList{QString::fromStdString(m_path), QString::fromStdString(m_downloadDirectory),
                            QString::fromStdString(SimulatedService::Url()),
                            QString::fromStdString(SimulatedService::User()),
                            QString::fromStdString(SimulatedService::Password()), "999999"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(WaitFor([&] {
        child.waitForReadyRead(20);
        return child.canReadLine() && child.readLine().startsWith("status");
    }));
    EXPECT_EQ(MODEL_E_DIRECTORY_IN_USE, m_manager->Start());

    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(S_OK, m_manager->Start());
}

} // namespace
