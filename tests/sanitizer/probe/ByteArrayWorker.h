#pragma once

#include <QObject>

#include "ByteArrayRace.h"
#include "RaceReader.h"
#include "RaceWriter.h"

// A worker object whose slots run a side of a race on a QByteArray, at
// their entry: moc's call of the slot inlines it, so that only Qt's frames
// lie above the side's accesses on the worker's QThread.
class ByteArrayWorker : public QObject
{
    Q_OBJECT

public:
    explicit ByteArrayWorker(RaceShared<ByteArrayRace>& shared) : m_shared(shared) {}

public slots:
    [[gnu::always_inline]] void Write() { RaceWriter<ByteArrayRace>{m_shared, RaceWay::Entry, false}(); }
    [[gnu::always_inline]] void Read() { RaceReader<ByteArrayRace>{m_shared, RaceWay::Entry}(); }

private:
    RaceShared<ByteArrayRace>& m_shared;
};
