#include <string>

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "ProbeRun.h"

// No module of the build may silence ThreadSanitizer from inside (a hook for
// its options or suppressions, a call that sends its reports elsewhere): the
// test runs would pass whatever it reports. The silencing probe does both and
// must be the one module found.
TEST(SilencingModuleTest, OnlyTheSilencingProbeCouldSilenceTSan)
{
    const ProbeRun run =
        ProbeRun::Of(PYTHON_PATH, {TSAN_RUN_PATH, "--silencing", BUILD_PATH}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(1, run.exitCode) << run.output;
    EXPECT_EQ("tsan-run: tests/sanitizer/silencing-probe could silence TSan: __sanitizer_set_report_path "
              "__tsan_default_options\n",
              run.output);
}
