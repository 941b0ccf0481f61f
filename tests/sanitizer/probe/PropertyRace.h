#pragma once

#include <QByteArray>
#include <QObject>
#include <QVariant>

// A property of a QObject of the probe's: the writer sets it, the reader
// reads it, both inside Qt.
struct PropertyRace
{
    QObject object;

    // Four digits, so that mid() copies out of the value.
    [[gnu::always_inline]] PropertyRace() { object.setProperty("round", QByteArray::number(999)); }

    [[gnu::always_inline]] void Write(int round) { object.setProperty("round", QByteArray::number(1000 + round)); }

    [[gnu::always_inline]] int Read() const { return object.property("round").toByteArray().mid(1, 2).size(); }
};
