#include <string>

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "ProbeRun.h"

// The test runs of a ThreadSanitizer build (tsan-run with tsan-suppressions.txt)
// must report a race of the project's across a hand-over inside Qt, and the
// view controller's hand-over must give none. TSan's ordering through file
// descriptors (io_sync) is off for the probe: Qt's wake-up of the receiving
// thread writes to an event descriptor, which would order the hand-over by
// chance of timing.

namespace {

ProbeRun RunProbe(const char* caseName)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TSAN_OPTIONS", environment.value("TSAN_OPTIONS") + ":io_sync=0");
    return ProbeRun::Of(PYTHON_PATH, {TSAN_RUN_PATH, TSAN_SUPPRESSIONS_PATH, HANDOFF_PROBE_PATH, caseName}, environment);
}

} // namespace

TEST(HandoffRaceTest, ArgumentsHandedOverByGuiThreadCallAreOrdered)
{
    const ProbeRun run = RunProbe("gui-thread-call");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("WARNING: ThreadSanitizer")) << run.output;
}

TEST(HandoffRaceTest, ArgumentsHandedOverInsideQtAreReportedAsRaced)
{
    const ProbeRun run = RunProbe("blocking-queued-call");
    EXPECT_EQ(66, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("WARNING: ThreadSanitizer: data race")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("HandoffReceiver")) << run.output;
}
