#include <string>

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProbeRun.h"

// The list of Qt's own leaks (lsan-suppressions.txt, which the test run passes
// to every program in LSAN_OPTIONS) must let every leak of the project's own
// through, also one made in code that Qt calls: LeakSanitizer drops a leak
// when any frame of its stack matches a line, so a line that names a whole Qt
// library hides the project's leaks under that library's frames. The probe
// program makes such leaks. Every check runs with the test runs' fast
// unwinding, which stops in Qt's first frame, and with full stacks
// (fast_unwind_on_malloc=0), which a developer sets to read Qt's stacks and
// under which a wider line hides the most.

namespace {

const struct Unwinding
{
    const char* name;
    const char* asanOptions;
} kFastUnwinding{"fast unwinding", ""}, kFullStacks{"full stacks", "fast_unwind_on_malloc=0"};

// Runs the probe on the offscreen platform with QML drawn in software, as the
// widget tests run, with the suppression list of the test run or, when
// listFile is given, that one.
ProbeRun RunProbe(const char* caseName, const Unwinding& unwinding, const QString& listFile = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":" + unwinding.asanOptions);
    if (!listFile.isEmpty())
        environment.insert("LSAN_OPTIONS", environment.value("LSAN_OPTIONS") + ":suppressions=" + listFile);
    return ProbeRun::Of(LEAK_PROBE_PATH, {caseName}, environment);
}

const struct LeakCase
{
    const char* caseName;
    // The function that makes the leak, as the report names it.
    const char* leakingFunction;
    // A line that would hide the leak: the Qt library under whose frames it is
    // made (none for a leak reached from Qt's own leak).
    const char* hidingLine;
} kLeakCases[] = {
    {"qml-slot", "LeakProbe::onActivated", "leak:libQt5Quick.so"},
    {"paint-event", "LeakyWidget::paintEvent", "leak:libqoffscreen.so"},
    // Connected to the screen, which Qt never frees and the list names: all
    // that a listed block points to goes unreported with it.
    {"screen-signal", "ForgetScreenListener", nullptr},
    {"quick-window", "ForgetQuickWindow", nullptr},
};

} // namespace

TEST(LeakSuppressionTest, QtsOwnLeaksAreAllListed)
{
    for (const Unwinding* pUnwinding : {&kFastUnwinding, &kFullStacks})
    {
        const ProbeRun run = RunProbe("clean", *pUnwinding);
        EXPECT_EQ(0, run.exitCode) << pUnwinding->name << "\n" << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("LeakSanitizer")) << pUnwinding->name << "\n" << run.output;
    }
}

TEST(LeakSuppressionTest, LeaksOfTheProjectUnderQtsFramesAreReported)
{
    for (const Unwinding* pUnwinding : {&kFastUnwinding, &kFullStacks})
    {
        for (const LeakCase& c : kLeakCases)
        {
            const ProbeRun run = RunProbe(c.caseName, *pUnwinding);
            const std::string context = std::string(c.caseName) + ", " + pUnwinding->name + "\n" + run.output;
            EXPECT_NE(0, run.exitCode) << context;
            EXPECT_NE(std::string::npos, run.output.find("detected memory leaks")) << context;
            EXPECT_NE(std::string::npos, run.output.find(c.leakingFunction)) << context;
        }
    }
}

// The probe's leaks are made under the frames of the Qt libraries that a
// wider list would name: such a list fails the test above.
TEST(LeakSuppressionTest, ALineNamingTheQtLibraryWouldHideThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile list(LSAN_SUPPRESSIONS_PATH);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray lines = list.readAll();
    for (const LeakCase& c : kLeakCases)
    {
        if (c.hidingLine == nullptr)
            continue;
        QFile widened(dir.filePath(c.caseName));
        ASSERT_TRUE(widened.open(QIODevice::WriteOnly));
        widened.write(lines + "\n" + c.hidingLine + "\n");
        widened.close();
        const ProbeRun run = RunProbe(c.caseName, kFullStacks, widened.fileName());
        EXPECT_EQ(0, run.exitCode) << c.caseName << "\n" << run.output;
    }
}
