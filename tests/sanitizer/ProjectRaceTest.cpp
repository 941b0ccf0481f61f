#include <string>

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "ProbeRun.h"

// The test runs of a ThreadSanitizer build (tsan-run with tsan-suppressions.txt)
// must report a race on the project's own value between two of its threads
// also when both accesses are made inside Qt: the top frame of each access is
// Qt's, the threads and the callers are the project's.

namespace {

ProbeRun RunProbe(const char* caseName)
{
    return ProbeRun::Of(PYTHON_PATH, {TSAN_RUN_PATH, TSAN_SUPPRESSIONS_PATH, RACE_PROBE_PATH, caseName},
                        QProcessEnvironment::systemEnvironment());
}

} // namespace

TEST(ProjectRaceTest, RacesOnTheProjectsValuesInsideQtAreReported)
{
    for (const char* caseName : {"qstring-append-mid", "qbytearray", "qobject-property"})
    {
        const ProbeRun run = RunProbe(caseName);
        EXPECT_NE(0, run.exitCode) << caseName << "\n" << run.output;
        EXPECT_NE(std::string::npos, run.output.find("WARNING: ThreadSanitizer: data race")) << caseName << "\n"
                                                                                           << run.output;
        EXPECT_NE(std::string::npos, run.output.find("race_main.cpp")) << caseName << "\n" << run.output;
    }
}
