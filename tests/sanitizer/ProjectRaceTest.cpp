#include <string>

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "ProbeRun.h"

// The test runs of a ThreadSanitizer build (tsan-run with tsan-suppressions.txt)
// must report a race on the project's own value also when both accesses are
// made inside Qt (the top frame of each access is Qt's, the callers are the
// project's), whichever threads ran them: the main thread, QThreads, a thread
// pool's tasks, a QtConcurrent task, threads that main() starts.

namespace {

ProbeRun RunProbe(const char* value, const char* shape)
{
    return ProbeRun::Of(PYTHON_PATH, {TSAN_RUN_PATH, TSAN_SUPPRESSIONS_PATH, RACE_PROBE_PATH, value, shape},
                        QProcessEnvironment::systemEnvironment());
}

} // namespace

TEST(ProjectRaceTest, RacesOnTheProjectsValuesInsideQtAreReported)
{
    for (const char* value : {"qstring-append-mid", "qbytearray", "qobject-property"})
    {
        for (const char* shape : {"threads", "main", "qthreads", "thread-pool", "qtconcurrent", "threads-in-main"})
        {
            const ProbeRun run = RunProbe(value, shape);
            const std::string context = std::string(value) + ", " + shape + "\n" + run.output;
            EXPECT_EQ(66, run.exitCode) << context;
            // The race on a property may come first as a use of what the other side freed.
            EXPECT_NE(std::string::npos, run.output.find("WARNING: ThreadSanitizer: ")) << context;
            EXPECT_NE(std::string::npos, run.output.find("race_main.cpp")) << context;
        }
    }
}
