#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "TestGate.h"
#include "appfw/net/NetworkErrors.h"

namespace {

using ::testing::_;

class AppControllerCloseTest : public ControllerFixture
{
};

// A close while the control loop's login waits for a service that does not
// answer: the close cancels the web service's requests under way, the login
// ends by that cancel, and the stop completes. The login waits for the
// cancel alone (a generous bound keeps a missing cancel from hanging the test).
TEST_F(AppControllerCloseTest, ACloseCancelsTheRequestsUnderWay)
{
    TestGate loginEntered;
    TestGate cancelled;
    std::atomic<bool> endedByCancel{false};
    ON_CALL(m_webService, Login(_)).WillByDefault([&](appfw::IErrorInfo**) {
        loginEntered.Open();
        endedByCancel = cancelled.WaitFor(std::chrono::seconds(60));
        return endedByCancel ? appfw::net::AFW_NETWORK_E_OPERATION_CANCELED : S_OK;
    });
    ON_CALL(m_webService, CancelRequests()).WillByDefault([&] {
        cancelled.Open();
        return S_OK;
    });
    StartLoggedIn();
    ASSERT_TRUE(loginEntered.WaitFor(std::chrono::seconds(60)));

    EXPECT_TRUE(StopWithin(100));
    EXPECT_TRUE(endedByCancel) << "the close left the login waiting for the service";
}

} // namespace
