// Responsiveness of the status monitor panel under live download updates.
//
//   status-panel-bench [--data DATASET_DIR] [--seconds S] [--rate N] [--rows R] [--one-by-one 1]
//
// Shows the panel with a page of R shots (default 100; from a data set of the
// simulated service when --data is given, else made up; with --one-by-one, a
// call per shot as the controller's refresh delivers them, else all in one
// call) and prints how long the page took to load, then a worker thread
// sends N status and progress updates per second (default 50; 0 measures the
// idle panel) for S seconds (default 30) the way the view controller does:
// blocking queued calls of the panel's invokable methods by name. Meanwhile a
// 10 ms timer on the GUI thread measures how late its ticks come (the GUI
// thread's event latency), and the resident memory is sampled once a second.
// Prints the figures, the process's CPU time, and whether the latency stayed
// under 50 ms and the memory flat.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "ShotDataSet.h"
#include "View/StatusList/StatusMonitorPanel.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

// Adds user and system time over all threads of the process, so the worker's cost of sending
// counts as well as the GUI thread's: 2 s and 500000 us give 2.5.
double CpuSeconds()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Takes the number out of a line such as "VmRSS:   51234 kB": the label's six characters are cut,
// the padding is trimmed, and the first word, 51234, is converted. The file is read in one go
// because files in /proc report a size of 0. Returns -1 when it cannot be opened or has no such
// line.
long ResidentKB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
    {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Every field follows from the row index, so two runs show the same page. The shot numbers count
// up from 1001 without repeats, which matters because the updates address a row by its number.
std::vector<ShotInfo> MadeUpShots(int rows)
{
    std::vector<ShotInfo> shots;
    for (int i = 0; i < rows; ++i)
    {
        ShotInfo shot{};
        shot.ShotID = i + 1;
        shot.ShotNumber = 1001 + i;
        shot.Status = static_cast<ShotStatus>(i % 4);
        shot.Progress = -1.0f;
        shot.TotalClips = 2;
        shot.Updated = "2024-03-01T08:41:25+09:00";
        shot.Metadata.Author = "Author " + std::to_string(i % 7);
        shot.Metadata.Media = "MEDIA-" + std::string(1, static_cast<char>('A' + i % 3));
        shot.Metadata.UserClipName = "Evening News " + std::to_string(i);
        shot.Metadata.FrameRateVal = 30000;
        shot.Metadata.FrameRateScale = 1001;
        shot.Metadata.ScanningMethod = 1;
        shots.push_back(shot);
    }
    return shots;
}

// Takes the values by copy, so sorting leaves the caller's samples in order of time. The index is
// cut to a whole number: of 200 values, 0.99 picks index 198 and 0.5 index 100. The min keeps a
// fraction of 1.0 on the last value, and no values give 0.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())))];
}

// Returns only when the GUI thread has run the method, so arguments may point at the caller's
// locals. Calling it on the GUI thread itself would deadlock. The method is found by name and
// argument type names at run time, so these strings must match the panel's declarations; the
// compiler does not check them.
template <class... Args>
void Call(QObject* pPanel, const char* method, Args... arguments)
{
    QMetaObject::invokeMethod(pPanel, method, Qt::BlockingQueuedConnection, arguments...);
}

} // namespace

// The GUI thread runs the event loop and takes the samples while the worker drives the panel; the
// figures are worked out after both have finished. Exits with 0 when both limits were kept, 1 when
// the data set did not load, and 2 when the latency or the memory missed its limit.
int main(int argc, char** argv)
{
    QString dataSet;
    int seconds = 30;
    int rate = 50;
    int rows = 100;
    bool oneByOne = false;
    // Options are read in pairs, so each needs a value, --one-by-one too. A last option without a
    // value is ignored, and an unknown one is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const QString option = argv[i];
        if (option == "--data")
            dataSet = argv[i + 1];
        else if (option == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (option == "--rate")
            rate = std::atoi(argv[i + 1]);
        else if (option == "--rows")
            rows = std::atoi(argv[i + 1]);
        else if (option == "--one-by-one")
            oneByOne = std::atoi(argv[i + 1]) != 0;
    }
    // Has to come before the QApplication, which chooses its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    std::vector<ShotInfo> shots;
    if (dataSet.isEmpty())
    {
        shots = MadeUpShots(rows);
    }
    else
    {
        QString error;
        if (!ShotDataSet::Load(dataSet, shots, error))
        {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // Only ever shortens: a data set of 60 shots stays at 60 when 100 rows are asked for.
        shots.resize(std::min(shots.size(), static_cast<size_t>(rows)));
    }

    StatusMonitorPanel panel(nullptr, nullptr);
    panel.resize(1400, 900);
    panel.show();

    // GUI latency: how late each tick of a 10 ms timer comes.
    std::vector<double> lateness;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = -1;
    // Read and written on the GUI thread only, in the probe's slot and in functors the worker
    // sends there, so it needs no atomic. The same holds for lateness and memory until the event
    // loop ends.
    bool measuring = false;
    QTimer probe;
    // The default coarse type allows itself some slack, which would be counted as lateness.
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        // A tick 63 ms after the one before is 53 ms late; one that comes early counts as 0. The
        // time of the last tick moves on even while not measuring, so the first measured tick is
        // compared with its direct predecessor.
        if (measuring && lastTick >= 0)
            lateness.push_back(std::max(0.0, static_cast<double>(now - lastTick) / 1e6 - 10.0));
        lastTick = now;
    });
    probe.start();

    std::vector<long> memory;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&]() { memory.push_back(ResidentKB()); });

    std::atomic<long> updates{0};
    // The CPU figures are set on the GUI thread, loadMs and callMs on the worker; main reads them
    // only after the join, so no lock is needed.
    double cpuAtStart = 0.0;
    double cpuAtEnd = 0.0;
    double loadMs = 0.0;
    std::vector<double> callMs;
    // Starts before the event loop does: its first blocking call waits until exec() runs below.
    std::thread worker([&]() {
        using Clock = std::chrono::steady_clock;
        QObject* pPanel = &panel;
        // A refresh as the controller delivers it.
        Call(pPanel, "SetUpdateEnable", Q_ARG(bool, false));
        Call(pPanel, "ClearShotList");
        Call(pPanel, "SetTotalShotCount", Q_ARG(int, static_cast<int>(shots.size())));
        // Clearing the list and setting the count stay outside the load time; adding the shots,
        // enabling updates and the forced repaint are inside it.
        const auto loadStart = Clock::now();
        if (oneByOne)
        {
            for (const ShotInfo& shot : shots)
                Call(pPanel, "AddShot", QGenericArgument("const ShotInfo&", &shot));
        }
        else
        {
            Call(pPanel, "AddShot", QGenericArgument("const std::vector<ShotInfo>&", &shots));
        }
        Call(pPanel, "SetUpdateEnable", Q_ARG(bool, true));
        // Once the GUI thread has laid out and drawn the page.
        QMetaObject::invokeMethod(pPanel, [&]() { panel.repaint(); }, Qt::BlockingQueuedConnection);
        loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
        // Runs on the GUI thread because a QTimer must be started on its own thread. Blocking here
        // means that the baselines are taken after the page is drawn and before the first update
        // is sent.
        QMetaObject::invokeMethod(pPanel, [&]() {
            measuring = true;
            cpuAtStart = CpuSeconds();
            sampler.start(1000);
            memory.push_back(ResidentKB());
        }, Qt::BlockingQueuedConnection);

        // 50 updates per second give 20000 us. The max only keeps the division valid for a rate of
        // 0, when the loop below does not run.
        const auto period = std::chrono::microseconds(1000000 / std::max(1, rate));
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        auto next = Clock::now();
        std::vector<float> progress(shots.size(), 0.0f);
        for (long n = 0; rate > 0 && Clock::now() < end; ++n)
        {
            std::this_thread::sleep_until(next);
            // The schedule advances from the planned time, not from the end of the call, so a slow
            // call does not lower the rate. After a call of 60 ms at 50 per second, the updates
            // due at 20, 40 and 60 ms follow without a pause.
            next += period;
            // Steps of seven spread the updates over the page: with 100 rows the indexes run 0, 7,
            // 14 up to 98, then 5, and reach every row.
            const size_t index = static_cast<size_t>((n * 7) % static_cast<long>(shots.size()));
            const int number = shots[index].ShotNumber;
            const auto start = Clock::now();
            if (n % 5 == 0)
            {
                // Every fifth update changes a status. Even multiples of five send 2; the odd
                // ones, n = 5, 15, 25, send 2, 1, 3 and repeat.
                const auto status = static_cast<ShotStatus>(n % 10 == 0 ? 2 : 1 + (n / 5) % 3);
                Call(pPanel, "SetShotStatus", Q_ARG(int, number), QGenericArgument("Trellick::ShotStatus", &status));
            }
            else
            {
                // Each row gains one percent per visit and stays at 1.0 once there.
                progress[index] = std::min(1.0f, progress[index] + 0.01f);
                Call(pPanel, "SetShotDownloadProgress", Q_ARG(int, number), Q_ARG(int, 10),
                     Q_ARG(int, static_cast<int>(progress[index] * 10)), Q_ARG(float, progress[index]),
                     Q_ARG(int, 3000000 + static_cast<int>(n % 1000) * 1000), Q_ARG(int, 600 - static_cast<int>(n % 600)));
            }
            // Includes the wait until the GUI thread gets to the call, not just the method's own
            // run time.
            callMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++updates;
        }
        if (rate <= 0)
            std::this_thread::sleep_until(end);
        // Queued without blocking, so the worker may end before this runs; it therefore touches
        // only main's variables, none of the worker's. Its quit() is what lets exec() return.
        QMetaObject::invokeMethod(pPanel, [&]() {
            measuring = false;
            cpuAtEnd = CpuSeconds();
            memory.push_back(ResidentKB());
            QCoreApplication::quit();
        }, Qt::QueuedConnection);
    });
    application.exec();
    worker.join();

    const double maxLate = lateness.empty() ? 0.0 : *std::max_element(lateness.begin(), lateness.end());
    const long firstKB = memory.empty() ? 0 : memory.front();
    const long lastKB = memory.empty() ? 0 : memory.back();
    const long peakKB = memory.empty() ? 0 : *std::max_element(memory.begin(), memory.end());
    std::printf("platform %s, %zu rows, %d s at %d updates/s: %ld updates sent\n",
                QGuiApplication::platformName().toUtf8().constData(), shots.size(), seconds, rate, updates.load());
    std::printf("page of %zu rows loaded (%s) and drawn in %.0f ms\n", shots.size(),
                oneByOne ? "a call per shot" : "one call", loadMs);
    const auto over50 = std::count_if(lateness.begin(), lateness.end(), [](double ms) { return ms >= 50.0; });
    std::printf("GUI timer lateness over %zu ticks: median %.2f ms, p99 %.2f ms, max %.2f ms, %ld ticks 50 ms late or more\n",
                lateness.size(), Percentile(lateness, 0.5), Percentile(lateness, 0.99), maxLate, static_cast<long>(over50));
    std::printf("blocking update call: median %.3f ms, p99 %.3f ms, max %.3f ms\n", Percentile(callMs, 0.5),
                Percentile(callMs, 0.99), callMs.empty() ? 0.0 : *std::max_element(callMs.begin(), callMs.end()));
    // May exceed 100 % when several threads are busy; 3 s over a run of 30 s is 10 %.
    std::printf("process CPU time during the updates: %.2f s (%.1f %% of one core)\n", cpuAtEnd - cpuAtStart,
                100.0 * (cpuAtEnd - cpuAtStart) / seconds);
    std::printf("resident memory: %.1f MB after the page was loaded, %.1f MB at the end, peak %.1f MB\n",
                firstKB / 1024.0, lastKB / 1024.0, peakKB / 1024.0);
    std::printf("resident memory each second (MB):");
    for (long kb : memory)
        std::printf(" %.1f", kb / 1024.0);
    std::printf("\n");
    const bool responsive = maxLate < 50.0;
    // Compares the last sample with the first only, so a passing peak does not count and shrinking
    // is flat.
    const bool flat = lastKB - firstKB < 5 * 1024;
    std::printf("latency under 50 ms: %s; memory flat (grew %.1f MB): %s\n", responsive ? "yes" : "NO",
                (lastKB - firstKB) / 1024.0, flat ? "yes" : "NO");
    return responsive && flat ? 0 : 2;
}
