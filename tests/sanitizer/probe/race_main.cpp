// race-probe VALUE THREADS WRITER READER MADE: two threads of the program
// race on a value that one of them makes, every access made inside Qt (no
// frame of the program at the top of either access). A ThreadSanitizer build
// reports each; the test runs must not leave it out.
// VALUE:
//   qstring            one thread appends to a QString, the other copies it out
//   qbytearray         the same with a QByteArray
//   hashed-qvariant    the same with a QString in a QVariant in a QHash
//   qobject-property   one thread sets a QObject's property, the other reads it
//   cstring-block      one thread copies C strings into a char array with
//                      qstrncpy, the other copies it out: in the value
//   cstring-global     the same in a global of the program's
//   cstring-stack      the same on the main thread's stack
// THREADS, those that run the writer and the reader:
//   std-threads        two std::threads
//   main               a std::thread, and the main thread
//   qthreads           two QThreads, the sides in their run()
//   thread-pool        two tasks of a QThreadPool
//   qtconcurrent       a QtConcurrent task, and the main thread
//   worker-slots       slots of two worker objects on QThreads that run Qt's
//                      event loop (qbytearray, at the entry, alone)
// WRITER, READER, how each side reaches Qt: entry, call, deep (RaceShared.h).
// MADE, where the writer makes the value: entry (inside Qt at its thread's
// entry), call (in a function of the program's).
// Ends with 0 when both sides ran to their end, 2 on a wrong argument.
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "BlockRoom.h"
#include "BodyRunnable.h"
#include "BodyThread.h"
#include "ByteArrayRace.h"
#include "ByteArrayWorker.h"
#include "CStringRace.h"
#include "GlobalRoom.h"
#include "HashedVariantRace.h"
#include "PropertyRace.h"
#include "RaceReader.h"
#include "RaceWriter.h"
#include "StackRoom.h"
#include "StringRace.h"

namespace {

bool ParseWay(const char* text, RaceWay& way)
{
    for (const auto& [name, value] : {std::pair{"entry", RaceWay::Entry}, std::pair{"call", RaceWay::Call},
                                      std::pair{"deep", RaceWay::Deep}})
    {
        if (std::strcmp(text, name) == 0)
        {
            way = value;
            return true;
        }
    }
    return false;
}

// Worker objects on two QThreads that run Qt's event loop, each side a
// queued call of a slot.
bool RaceInWorkerSlots()
{
    RaceShared<ByteArrayRace> shared;
    QThread writerThread;
    QThread readerThread;
    auto pWriter = std::make_unique<ByteArrayWorker>(shared);
    auto pReader = std::make_unique<ByteArrayWorker>(shared);
    pWriter->moveToThread(&writerThread);
    pReader->moveToThread(&readerThread);
    writerThread.start();
    readerThread.start();
    QMetaObject::invokeMethod(pWriter.get(), "Write", Qt::QueuedConnection);
    QMetaObject::invokeMethod(pReader.get(), "Read", Qt::QueuedConnection);
    // A quit before the slots ran would end the threads' loops without them.
    AwaitRace([&shared] { return shared.ended.load() == 2; });
    writerThread.quit();
    readerThread.quit();
    writerThread.wait();
    readerThread.wait();
    return true;
}

// Runs the sides on the threads that threads names; false on an unknown name.
template <typename Race>
bool RaceOn(const char* threads, RaceWay writerWay, RaceWay readerWay, bool madeByCall)
{
    RaceShared<Race> shared;
    const RaceWriter<Race> writer{shared, writerWay, madeByCall};
    const RaceReader<Race> reader{shared, readerWay};
    if (std::strcmp(threads, "std-threads") == 0)
    {
        std::thread first(writer);
        std::thread second(reader);
        first.join();
        second.join();
    }
    else if (std::strcmp(threads, "main") == 0)
    {
        std::thread first(writer);
        reader();
        first.join();
    }
    else if (std::strcmp(threads, "qthreads") == 0)
    {
        BodyThread<RaceWriter<Race>> first(writer);
        BodyThread<RaceReader<Race>> second(reader);
        first.start();
        second.start();
        first.wait();
        second.wait();
    }
    else if (std::strcmp(threads, "thread-pool") == 0)
    {
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        pool.start(new BodyRunnable<RaceWriter<Race>>(writer));
        pool.start(new BodyRunnable<RaceReader<Race>>(reader));
        pool.waitForDone();
    }
    else if (std::strcmp(threads, "qtconcurrent") == 0)
    {
        QFuture<void> first = QtConcurrent::run(writer);
        reader();
        first.waitForFinished();
    }
    else
    {
        return false;
    }
    return true;
}

bool Race(const char* value, const char* threads, RaceWay writerWay, RaceWay readerWay, bool madeByCall)
{
    if (std::strcmp(threads, "worker-slots") == 0)
    {
        return std::strcmp(value, "qbytearray") == 0 && writerWay == RaceWay::Entry &&
               readerWay == RaceWay::Entry && !madeByCall && RaceInWorkerSlots();
    }
    if (std::strcmp(value, "qstring") == 0)
        return RaceOn<StringRace>(threads, writerWay, readerWay, madeByCall);
    if (std::strcmp(value, "qbytearray") == 0)
        return RaceOn<ByteArrayRace>(threads, writerWay, readerWay, madeByCall);
    if (std::strcmp(value, "hashed-qvariant") == 0)
        return RaceOn<HashedVariantRace>(threads, writerWay, readerWay, madeByCall);
    if (std::strcmp(value, "qobject-property") == 0)
        return RaceOn<PropertyRace>(threads, writerWay, readerWay, madeByCall);
    if (std::strcmp(value, "cstring-block") == 0)
        return RaceOn<CStringRace<BlockRoom>>(threads, writerWay, readerWay, madeByCall);
    if (std::strcmp(value, "cstring-global") == 0)
        return RaceOn<CStringRace<GlobalRoom>>(threads, writerWay, readerWay, madeByCall);
    if (std::strcmp(value, "cstring-stack") == 0)
        return RaceOn<CStringRace<StackRoom>>(threads, writerWay, readerWay, madeByCall);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt delivers events (RaceWay::Deep) only under an application object.
    QCoreApplication application(argc, argv);
    char stackRoomText[StackRoom::kSize] = {};
    g_pStackRoomText = stackRoomText;
    RaceWay writerWay = RaceWay::Entry;
    RaceWay readerWay = RaceWay::Entry;
    const bool parsed = argc == 6 && ParseWay(argv[3], writerWay) && ParseWay(argv[4], readerWay) &&
                        (std::strcmp(argv[5], "entry") == 0 || std::strcmp(argv[5], "call") == 0);
    if (!parsed || !Race(argv[1], argv[2], writerWay, readerWay, std::strcmp(argv[5], "call") == 0))
    {
        std::fprintf(stderr, "usage: race-probe qstring|qbytearray|hashed-qvariant|qobject-property|cstring-block|"
                             "cstring-global|cstring-stack "
                             "std-threads|main|qthreads|thread-pool|qtconcurrent|worker-slots "
                             "entry|call|deep entry|call|deep entry|call\n");
        return 2;
    }
    return 0;
}
