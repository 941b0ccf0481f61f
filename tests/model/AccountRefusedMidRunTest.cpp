#include <algorithm>
#include <chrono>
#include <vector>

#include <QDateTime>

#include "ClipDownloaderFixture.h"
#include "appfw/net/NetworkErrors.h"

using namespace ClipDownloaderTesting;
using appfw::net::HttpRequestType;

namespace {

// The service stops taking the account while a shot downloads (its password
// changed, or the account locked): a service that locks an account after
// failed logins must not be offered the refused password at the pace of the
// downloads, and the user must learn why nothing comes.
class AccountRefusedMidRunTest : public ClipDownloaderFixture
{
protected:
    // The pause between two offers of a refused account, as between two
    // tries of a failed login.
    static constexpr std::chrono::seconds kLoginPause{5};
    // Requests already under way when the service began to refuse: the shot
    // list walk and one per clip slot, each of which Qt may send twice (the
    // account offered, then offered again to the challenge).
    static constexpr int kUnderWay = 2 * 3;

    // The arrival times of the requests that offered the account and were refused.
    static std::vector<QDateTime> RefusedOffers(OwnSimulatedService& server)
    {
        std::vector<QDateTime> times;
        for (const QByteArray& line : server.Admin(HttpRequestType::GET, "journal").split('\n'))
        {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value("status").toInt() == 401 &&
                entry.value("headers").toObject().contains(QStringLiteral("Authorization")))
                times.push_back(QDateTime::fromString(entry.value("time").toString(), Qt::ISODateWithMs));
        }
        std::sort(times.begin(), times.end());
        return times;
    }

    DataSet m_data{SimulatedService::DataDir()};
};

// The refusal is told once, as a refused login is (the window shows its box
// and stops the downloads), and while the manager still runs, the refused
// account is offered again at most once a pause, not at the downloads' pace.
TEST_F(AccountRefusedMidRunTest, RefusedAccountIsToldOnceAndOfferedAgainOnlyAtTheLoginPace)
{
    const int number = m_data.PublishedTwoClipShot();
    ASSERT_NE(0, number);
    const std::string video =
        m_data.Clips(number)[0].value("files").toObject().value("PROXY").toObject().value("path").toString().toStdString();
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + video + "=stall:20000:600000")});
    ASSERT_FALSE(server.Url().empty());
    UseService(server.Url());
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
    ASSERT_TRUE(WaitFor([&] { return !server.Requests(video).empty(); }));

    ASSERT_EQ(QJsonValue(QString::fromStdString(SimulatedService::User())),
              server.AdminJson(HttpRequestType::POST, "password", R"({"password": "changed-on-the-service"})")
                  .value("user"));
    const HRESULT refused = appfw::net::AFW_NETWORK_E_AUTHENTICATION_REQUIRED;
    ASSERT_TRUE(WaitFor([&] { return !m_listener.Errors().empty(); }, std::chrono::seconds(60)));

    // Watched over three pauses of refusals while the manager keeps walking
    // the shot list every second.
    std::vector<QDateTime> offers;
    const auto span = [&] { return offers.empty() ? 0 : offers.front().msecsTo(offers.back()); };
    ASSERT_TRUE(WaitFor(
        [&] {
            offers = RefusedOffers(server);
            return span() >= 3 * std::chrono::milliseconds(kLoginPause).count();
        },
        std::chrono::seconds(120)));
    const long long pauses = span() / std::chrono::milliseconds(kLoginPause).count();
    EXPECT_LE(static_cast<long long>(offers.size()), kUnderWay + 2 * pauses)
        << offers.size() << " refused offers of the account in " << span() << " ms";
    EXPECT_EQ(std::vector<int>{refused}, m_listener.Errors());
}

// A service that refuses one request now and then (its session store
// restarting, a proxy that drops the header once) has not refused the
// account: whichever of the service's requests it refuses once, the account
// is asked again at once and taken, nothing is told and the shot completes.
TEST_F(AccountRefusedMidRunTest, ARefusalThatDoesNotHoldStopsNothing)
{
    const int number = m_data.PublishedTwoClipShot();
    ASSERT_NE(0, number);
    const int clipNumber = m_data.Clips(number)[0].value("number").toInt();
    const struct
    {
        const char* name;
        std::string path;
    } cases[] = {
        {"shot feed", "rest/shots/atom"},
        {"clip list", "rest/shots/" + std::to_string(number) + "/atom"},
        {"clip file list", "rest/clips/" + std::to_string(clipNumber) + "/atom"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + c.path + "=refuse@1")});
        ASSERT_FALSE(server.Url().empty());
        UseService(server.Url());
        m_listener.Clear();
        ASSERT_EQ(S_OK, m_manager->Start());
        ASSERT_EQ(S_OK, m_manager->DownloadShot(number, true, true));
        EXPECT_TRUE(m_listener.WaitForStatus(number, DownloadStatus::Downloaded));
        EXPECT_FALSE(server.Requests(c.path).empty());
        const QByteArray journal = server.Admin(HttpRequestType::GET, "journal");
        EXPECT_TRUE(journal.contains("refuse@1")) << "the refusal was not sent";
        EXPECT_EQ(std::vector<int>{}, m_listener.Errors());
        ASSERT_EQ(S_OK, m_manager->Stop(-1));
    }
}

} // namespace
