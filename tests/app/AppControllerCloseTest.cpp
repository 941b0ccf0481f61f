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
protected:
    // Members, not locals: the control loop's login may use them until the
    // fixture's tear-down has stopped the controller, whatever the test found.
    TestGate m_loginEntered;
    TestGate m_cancelled;
    std::atomic<bool> m_endedByCancel{false};
};

// A close while the control loop's login waits for a service that does not
// answer: the close cancels the web service's requests under way, the login
// ends by that cancel, and the stop completes. The login waits for the
// cancel alone (a generous bound keeps a missing cancel from hanging the test).
TEST_F(AppControllerCloseTest, ACloseCancelsTheRequestsUnderWay)
{
    ON_CALL(m_webService, Login(_)).WillByDefault([this](appfw::IErrorInfo**) {
        m_loginEntered.Open();
        m_endedByCancel = m_cancelled.WaitFor(std::chrono::seconds(60));
        return m_endedByCancel ? appfw::net::AFW_NETWORK_E_OPERATION_CANCELED : S_OK;
    });
    ON_CALL(m_webService, CancelRequests()).WillByDefault([this] {
        m_cancelled.Open();
        return S_OK;
    });
    StartLoggedIn();
    ASSERT_TRUE(m_loginEntered.WaitFor(std::chrono::seconds(60)));

    EXPECT_TRUE(StopWithin(100));
    EXPECT_TRUE(m_endedByCancel) << "the close left the login waiting for the service";
}

} // namespace
