#include <string>

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProbeRun.h"

// The test runs of a ThreadSanitizer build (tsan-run with tsan-suppressions.txt)
// must report a race on the project's own value also when both accesses are
// made inside Qt, whichever threads ran them. The race probe makes each value
// on a racing thread, so that each case is kept by one part of tsan-run's
// rule alone (see race_main.cpp for the ways a side reaches Qt).

namespace {

struct RaceCase
{
    const char* what;
    const char* value;
    const char* threads;
    const char* writer;
    const char* reader;
    const char* made;
    // How the name of the Qt function that makes the accesses begins.
    const char* qtFunction;
};

// Runs the probe through tsan-run with the test runs' list or, when given,
// another, in the environment given.
ProbeRun RunProbe(const RaceCase& race, const QString& list = TSAN_SUPPRESSIONS_PATH,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    return ProbeRun::Of(PYTHON_PATH,
                        {TSAN_RUN_PATH, list, RACE_PROBE_PATH, race.value, race.threads, race.writer, race.reader,
                         race.made},
                        environment);
}

void ExpectReported(const RaceCase& race, const char* warning, const QString& list = TSAN_SUPPRESSIONS_PATH,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    const ProbeRun run = RunProbe(race, list, environment);
    const std::string context = std::string(race.what) + "\n" + run.output;
    EXPECT_EQ(66, run.exitCode) << context;
    EXPECT_NE(std::string::npos, run.output.find(warning)) << context;
    EXPECT_NE(std::string::npos, run.output.find(race.qtFunction)) << context;
}

// A copy of the test runs' list in dir with one more line.
QString WidenedList(const QTemporaryDir& dir, const char* line)
{
    QFile list(TSAN_SUPPRESSIONS_PATH);
    QFile widened(dir.filePath("widened.txt"));
    if (!list.open(QIODevice::ReadOnly) || !widened.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    widened.write(list.readAll() + "\n" + line + "\n");
    return widened.fileName();
}

} // namespace

// Each side calls Qt at its thread's entry, in a value that its thread made
// there: TSan shows Qt's frames alone above the thread's start, and the
// allocation no frame of the project's either.
TEST(ProjectRaceTest, RacesOfCodeAtAThreadsEntryAreReported)
{
    const RaceCase cases[] = {
        {"a std::thread's entry", "qstring", "std-threads", "entry", "entry", "entry", "QString::"},
        {"a QThread's run()", "hashed-qvariant", "qthreads", "entry", "entry", "entry", "QString::"},
        {"a worker object's slots", "qbytearray", "worker-slots", "entry", "entry", "entry", "QByteArray::"},
        {"a thread pool's tasks", "qstring", "thread-pool", "entry", "entry", "entry", "QString::"},
        {"a std::thread and main()", "qbytearray", "main", "entry", "entry", "entry", "QByteArray::"},
        {"a QtConcurrent task and main()", "hashed-qvariant", "qtconcurrent", "entry", "entry", "entry", "QString::"},
    };
    for (const RaceCase& race : cases)
        ExpectReported(race, "WARNING: ThreadSanitizer: data race");
}

// The race on a property may come first as a use of what the other side freed.
TEST(ProjectRaceTest, RacesOnAPropertyAreReported)
{
    ExpectReported({"a property, at std::threads' entry", "qobject-property", "std-threads", "entry", "entry", "entry",
                    "QByteArray::"},
                   "WARNING: ThreadSanitizer: ");
}

// Each case fails when the part of the rule that it names is left out.
TEST(ProjectRaceTest, EachPartOfTheRuleKeepsARaceAlone)
{
    const RaceCase cases[] = {
        {"the frame window: a function of the probe's calls Qt, its caller is the frame below Qt's", "qstring",
         "std-threads", "call", "call", "entry", "QString::"},
        {"the allocation: both sides deep in Qt's event deliveries, in a value that a function of the probe's made",
         "qstring", "std-threads", "deep", "deep", "call", "QString::"},
        {"both accesses Qt's own, on no thread that Qt started for itself: one side through a function of the "
         "probe's, the other deep in Qt's event deliveries",
         "qstring", "std-threads", "call", "deep", "entry", "QString::"},
    };
    for (const RaceCase& race : cases)
        ExpectReported(race, "WARNING: ThreadSanitizer: data race");
}

// An internal line says that a function of Qt's works on Qt's own state
// alone; a line that says it wrongly (qstrncpy copies into whatever memory
// its caller gives it) forgives no race in memory of the probe's.
TEST(ProjectRaceTest, AnInternalLineForgivesNoRaceInTheProjectsMemory)
{
    QTemporaryDir dir;
    const QString widened = WidenedList(dir, "internal:qstrncpy*");
    ASSERT_FALSE(widened.isEmpty());
    const RaceCase cases[] = {
        {"a block that the probe allocated", "cstring-block", "std-threads", "entry", "entry", "entry", "qstrncpy("},
        {"a global of the probe's", "cstring-global", "std-threads", "entry", "entry", "entry", "qstrncpy("},
        {"the main thread's stack", "cstring-stack", "std-threads", "entry", "entry", "entry", "qstrncpy("},
    };
    for (const RaceCase& race : cases)
        ExpectReported(race, "WARNING: ThreadSanitizer: data race", widened);
}

// A line that could stand for more than one place of Qt's, which TSan names
// when it cannot name the function, is refused rather than read.
TEST(ProjectRaceTest, ALineThatCouldStandForMorePlacesIsRefused)
{
    for (const char* line : {"internal:l*", "internal:libQt5Core.so.5?0x*", "internal:libQt5Core.so.5+0x2b3d1[0-9]"})
    {
        QTemporaryDir dir;
        const QString widened = WidenedList(dir, line);
        ASSERT_FALSE(widened.isEmpty());
        const ProbeRun run = RunProbe({line, "cstring-block", "std-threads", "entry", "entry", "entry", "qstrncpy("},
                                      widened);
        EXPECT_EQ(1, run.exitCode) << line << "\n" << run.output;
        EXPECT_NE(std::string::npos, run.output.find("names more than one place")) << line << "\n" << run.output;
    }
}

// The environment's TSAN_OPTIONS may not send the reports elsewhere or change
// how the program ends: tsan-run sets those options after the environment's.
TEST(ProjectRaceTest, TheEnvironmentsOptionsLoseNoRace)
{
    for (const char* options : {"log_path=/dev/null", "exitcode=0", "log_path=stderr:exitcode=0"})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TSAN_OPTIONS", options);
        ExpectReported({options, "qstring", "std-threads", "entry", "entry", "entry", "QString::"},
                       "WARNING: ThreadSanitizer: data race", TSAN_SUPPRESSIONS_PATH, environment);
    }
}
