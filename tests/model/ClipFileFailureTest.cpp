/*
 * Runs the whole download manager over three shots while the video of one clip in the first shot
 * keeps failing. Each parameter supplies the fault's action, which goes into a rule for a
 * simulated service started just for the test. Progress is followed from outside: failures are
 * counted in the log, finished shots are polled in the database, and the listener shows what was
 * reported. The manager is stopped at the end of the body, before the local server is destroyed.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ClipDownloaderFixture.h"

using namespace ClipDownloaderTesting;

namespace {

// A port of this machine where nothing listens: bound for a moment and let go.
int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port in the address is left at 0, which makes bind pick a free one; getsockname then
    // tells which. As listen is not called, nothing accepts connections there.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Stays 0 when any of the calls fails, which the test takes as a reason to stop.
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// The action is a function because the port is known only once the test runs, while the parameters
// are built earlier.
struct FileFault
{
    const char* name;
    // The fault of the first shot's first video, given the closed port.
    std::function<std::string(int)> action;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileFault.
void PrintTo(const FileFault& fault, std::ostream* out)
{
    *out << fault.name;
}

// One clip's file fails, whatever its code and its host: that is its clip's
// failure alone. The other shots are downloaded, no network failure is told,
// and the clip is tried again after its pause.
class ClipFileFailureTest : public ClipDownloaderFixture, public ::testing::WithParamInterface<FileFault>
{
protected:
    int FailedTransfers()
    {
        int count = 0;
        // Each comparison adds 0 or 1, so the result is the number of matching lines logged so
        // far.
        for (const auto& line : m_pLog->Lines())
            count += line.message.find("File transfer failed; the clip is tried again later.") != std::string::npos;
        return count;
    }

    DataSet m_data{SimulatedService::DataDir()};
};

TEST_P(ClipFileFailureTest, IsTheClipsFailureAloneAndTheOtherShotsGoOn)
{
    const std::vector<int> shots = m_data.PublishedTwoClipShots(3);
    ASSERT_EQ(3u, shots.size());
    const std::string video = m_data.Clips(shots[0])[0]
                                  .value("files").toObject().value("PROXY").toObject()
                                  .value("path").toString().toStdString();
    ASSERT_FALSE(video.empty());
    const int port = ClosedPort();
    ASSERT_NE(0, port);
    // The rule names one file by its path, so requests for other files are answered normally.
    OwnSimulatedService server("", {"--fault", QString::fromStdString("GET " + video + "=" + GetParam().action(port))});
    ASSERT_FALSE(server.Url().empty());
    m_url = server.Url();
    ASSERT_EQ(S_OK, m_manager->SetDownloadSettings(Settings(m_url, 1)));
    ASSERT_EQ(S_OK, m_manager->Start());
    ASSERT_EQ(S_OK, m_manager->DownloadShot(shots[0], true, true));
    ASSERT_EQ(S_OK, m_manager->DownloadShot(shots[1], true, false));
    ASSERT_EQ(S_OK, m_manager->DownloadShot(shots[2], true, false));

    const auto generous = std::chrono::seconds(180);
    // Two failures are the least that proves a retry: the first attempt and one more.
    EXPECT_TRUE(WaitFor([&] { return FailedTransfers() >= 2; }, generous))
        << "the clip was not tried again after its pause";
    EXPECT_TRUE(WaitFor(
        [&] {
            // A shot may have no row yet when polled, so both pointers are tested before their
            // status is read.
            const auto first = ShotByNumber(shots[1]);
            const auto second = ShotByNumber(shots[2]);
            return first && second && first->Status() == ShotStatus::Downloaded &&
                   second->Status() == ShotStatus::Downloaded;
        },
        generous));
    EXPECT_EQ(std::vector<int>{}, m_listener.Errors());
    for (const DownloadStatus status : m_listener.StatusesOf(shots[0]))
        EXPECT_NE(DownloadStatus::Canceled, status);
    const auto failing = ShotByNumber(shots[0]);
    ASSERT_TRUE(failing);
    EXPECT_FALSE(failing->SuspendFlag());
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
}

// The last argument names each case after its fault; GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Faults, ClipFileFailureTest,
    ::testing::Values(FileFault{"BodyThatStallsOnEveryAnswer", [](int) { return std::string("stall:16384:600000"); }},
                      FileFault{"RedirectToAPortWhereNothingListens",
                                [](int port) {
                                    return "moved:http://127.0.0.1:" + std::to_string(port) + "/gone.MP4";
                                }}),
    [](const ::testing::TestParamInfo<FileFault>& info) { return info.param.name; });

} // namespace
