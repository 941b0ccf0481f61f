#pragma once

#include <QByteArray>

// A QByteArray of the probe's: the writer changes it in place, the reader
// copies it out, both inside Qt.
struct ByteArrayRace
{
    QByteArray bytes;

    [[gnu::always_inline]] ByteArrayRace() : bytes("start") { bytes.reserve(64); }

    [[gnu::always_inline]] void Write(int)
    {
        bytes.resize(1);
        bytes.append("xyz", 3);
    }

    [[gnu::always_inline]] int Read() const { return QByteArray(bytes.constData(), 4).size(); }
};
