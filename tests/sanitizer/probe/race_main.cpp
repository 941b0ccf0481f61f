// race-probe CASE: two threads of the program's own race on a value of its
// own, every access made inside Qt (no frame of the program at the top of
// either access). A ThreadSanitizer build reports each; the test runs must
// not leave it out.
//   qstring-append-mid  one thread appends to a QString, the other copies it
//                       out and takes mid() of the copy
//   qbytearray          one thread appends to a QByteArray, the other copies it out
//   qobject-property    one thread sets a QObject's property, the other reads it
// Ends with 0 when both threads ran to their end, 2 on a wrong case.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

namespace {

constexpr int kRounds = 5000;

// Runs writer and reader on two threads at once, each kRounds times.
void Race(const std::function<void(int)>& writer, const std::function<void(int)>& reader)
{
    std::atomic<int> ready{0};
    auto run = [&ready](const std::function<void(int)>& step) {
        ready.fetch_add(1);
        while (ready.load() < 2)
            std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round)
            step(round);
    };
    std::thread first(run, std::cref(writer));
    std::thread second(run, std::cref(reader));
    first.join();
    second.join();
}

} // namespace

int main(int argc, char** argv)
{
    const char* caseName = argc == 2 ? argv[1] : "";
    // Read by the readers, so that their reads are not left out.
    std::atomic<int> seen{0};
    // The values keep room for what is appended: each round writes and reads
    // the same first characters in place.
    if (std::strcmp(caseName, "qstring-append-mid") == 0)
    {
        QString text(QStringLiteral("start"));
        text.reserve(64);
        const QString tail(QStringLiteral("xyz"));
        Race(
            [&](int) {
                text.resize(1);
                text.append(tail);
            },
            [&](int) { seen += QString(text.constData(), 4).mid(1, 2).size(); });
    }
    else if (std::strcmp(caseName, "qbytearray") == 0)
    {
        QByteArray bytes("start");
        bytes.reserve(64);
        Race(
            [&](int) {
                bytes.resize(1);
                bytes.append("xyz", 3);
            },
            [&](int) { seen += QByteArray(bytes.constData(), 4).size(); });
    }
    else if (std::strcmp(caseName, "qobject-property") == 0)
    {
        // Four digits, so that mid() copies out of the value.
        QObject object;
        object.setProperty("round", QByteArray::number(999));
        Race([&](int round) { object.setProperty("round", QByteArray::number(1000 + round)); },
             [&](int) { seen += object.property("round").toByteArray().mid(1, 2).size(); });
    }
    else
    {
        std::fprintf(stderr, "usage: race-probe qstring-append-mid|qbytearray|qobject-property\n");
        return 2;
    }
    return seen.load() >= 0 ? 0 : 1;
}
