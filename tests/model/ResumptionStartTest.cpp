#include <string>
#include <vector>

#include "ClipDownloaderFixture.h"

using namespace ClipDownloaderTesting;

namespace {

// Shots left partly downloaded by a run that was killed, and a service that
// holds every shot's clip list (which the start asks for, to learn whether
// the service still has each shot). The manager shares the test's web
// service, whose requests the test watches.
class ResumptionStartTest : public ClipDownloaderFixture
{
protected:
    void SetUp() override
    {
        ClipDownloaderFixture::SetUp();
        UseServiceWithFault("GET rest/shots/*/atom=delay:600000");
    }

    // A shot whose first clip was being downloaded when the run ended.
    void AddHalfDownloadedShot(int number)
    {
        const long long shotId = AddShotRow(number, 2, true, ShotStatus::Downloading);
        SetClip(Clips(shotId)[0]->Id(), ClipStatus::Downloading, 4096, 65536);
    }

    static std::string ClipList(int number) { return "rest/shots/" + std::to_string(number) + "/atom"; }
};

// The start returns while the service still holds the resumption's request
// (asked on the service's thread), and a stop right after ends it and asks
// for no other shot: nothing waits for the service's answer.
TEST_F(ResumptionStartTest, TheStartReturnsBeforeTheServiceAnswersAndAStopEndsTheResumption)
{
    const int shots[] = {7001, 7002, 7003};
    for (const int number : shots)
        AddHalfDownloadedShot(number);

    ASSERT_EQ(S_OK, m_manager->Start());
    std::vector<HRESULT> ended;
    for (const int number : shots)
    {
        const std::vector<HRESULT> results = m_pClient->Results(ClipList(number));
        ended.insert(ended.end(), results.begin(), results.end());
    }
    EXPECT_TRUE(ended.empty()) << "the start waited for " << ended.size() << " clip lists";

    const auto begun = [&] {
        int count = 0;
        for (const int number : shots)
            count += m_pClient->Begun(ClipList(number));
        return count;
    };
    ASSERT_TRUE(WaitFor([&] { return begun() == 1; }));
    EXPECT_EQ(S_OK, m_manager->Stop(-1));
    EXPECT_EQ(1, begun()) << "the stop let the resumption go on";
    for (const int number : shots)
    {
        if (m_pClient->Begun(ClipList(number)) == 1)
        {
            // The HTTP client answers S_FALSE for a request that its caller's stop ended.
            EXPECT_EQ(std::vector<HRESULT>{S_FALSE}, m_pClient->Results(ClipList(number))) << number;
        }
    }
    for (const int number : shots)
        EXPECT_EQ(ShotStatus::None, ShotByNumber(number)->Status()) << number;
}

} // namespace
