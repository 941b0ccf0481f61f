// race-probe VALUE [SHAPE]: two threads of the program race on a value of its
// own, every access made inside Qt (no frame of the program at the top of
// either access). A ThreadSanitizer build reports each; the test runs must
// not leave it out, whichever threads ran the accesses.
// VALUE:
//   qstring-append-mid  one thread appends to a QString, the other copies it
//                       out and takes mid() of the copy
//   qbytearray          one thread appends to a QByteArray, the other copies it out
//   qobject-property    one thread sets a QObject's property, the other reads it
// SHAPE, the threads that run the writer and the reader:
//   threads             two std::threads that a function of the program starts
//                       (the default)
//   main                a std::thread, and the main thread
//   qthreads            two QThreads
//   thread-pool         two tasks of Qt's global thread pool
//   qtconcurrent        a QtConcurrent task, and the main thread
//   threads-in-main     two std::threads that main() starts itself
// Ends with 0 when both sides ran to their end, 2 on a wrong argument.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int kRounds = 5000;

// One side of the race: waits until the other side runs too, then takes its
// steps. The two sides meet through an atomic count alone, which orders
// nothing between their steps.
struct Side
{
    std::atomic<int>& ready;
    const std::function<void(int)>& step;

    void operator()() const
    {
        ready.fetch_add(1);
        while (ready.load() < 2)
            std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round)
            step(round);
    }
};

// Runs writer and reader at once on the threads that shape names; false on
// an unknown shape. threads-in-main is run by main() itself.
bool Race(const char* shape, const std::function<void(int)>& writer, const std::function<void(int)>& reader)
{
    std::atomic<int> ready{0};
    const Side write{ready, writer};
    const Side read{ready, reader};
    if (std::strcmp(shape, "threads") == 0)
    {
        std::thread first(write);
        std::thread second(read);
        first.join();
        second.join();
    }
    else if (std::strcmp(shape, "main") == 0)
    {
        std::thread first(write);
        read();
        first.join();
    }
    else if (std::strcmp(shape, "qthreads") == 0)
    {
        std::unique_ptr<QThread> first(QThread::create(write));
        std::unique_ptr<QThread> second(QThread::create(read));
        first->start();
        second->start();
        first->wait();
        second->wait();
    }
    else if (std::strcmp(shape, "thread-pool") == 0)
    {
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        pool.start(write);
        pool.start(read);
        pool.waitForDone();
    }
    else if (std::strcmp(shape, "qtconcurrent") == 0)
    {
        QFuture<void> first = QtConcurrent::run(write);
        read();
        first.waitForFinished();
    }
    else
    {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const char* value = argc >= 2 ? argv[1] : "";
    const char* shape = argc >= 3 ? argv[2] : "threads";
    // Read by the readers, so that their reads are not left out.
    std::atomic<int> seen{0};
    std::function<void(int)> writer;
    std::function<void(int)> reader;
    // The values keep room for what is appended: each round writes and reads
    // the same first characters in place.
    QString text(QStringLiteral("start"));
    text.reserve(64);
    const QString tail(QStringLiteral("xyz"));
    QByteArray bytes("start");
    bytes.reserve(64);
    QObject object;
    // Four digits, so that mid() copies out of the value.
    object.setProperty("round", QByteArray::number(999));
    if (std::strcmp(value, "qstring-append-mid") == 0)
    {
        writer = [&](int) {
            text.resize(1);
            text.append(tail);
        };
        reader = [&](int) { seen += QString(text.constData(), 4).mid(1, 2).size(); };
    }
    else if (std::strcmp(value, "qbytearray") == 0)
    {
        writer = [&](int) {
            bytes.resize(1);
            bytes.append("xyz", 3);
        };
        reader = [&](int) { seen += QByteArray(bytes.constData(), 4).size(); };
    }
    else if (std::strcmp(value, "qobject-property") == 0)
    {
        writer = [&](int round) { object.setProperty("round", QByteArray::number(1000 + round)); };
        reader = [&](int) { seen += object.property("round").toByteArray().mid(1, 2).size(); };
    }

    bool ran = false;
    if (writer && std::strcmp(shape, "threads-in-main") == 0)
    {
        std::atomic<int> ready{0};
        std::thread first(Side{ready, writer});
        std::thread second(Side{ready, reader});
        first.join();
        second.join();
        ran = true;
    }
    else if (writer)
    {
        ran = Race(shape, writer, reader);
    }
    if (!ran)
    {
        std::fprintf(stderr, "usage: race-probe qstring-append-mid|qbytearray|qobject-property "
                             "[threads|main|qthreads|thread-pool|qtconcurrent|threads-in-main]\n");
        return 2;
    }
    return seen.load() >= 0 ? 0 : 1;
}
