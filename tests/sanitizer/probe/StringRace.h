#pragma once

#include <QString>

// A QString of the probe's: the writer changes it in place (its room keeps
// what is appended), the reader copies it out, both inside Qt.
struct StringRace
{
    QString text;
    const QString tail = QStringLiteral("xyz");

    [[gnu::always_inline]] StringRace() : text(QStringLiteral("start")) { text.reserve(64); }

    [[gnu::always_inline]] void Write(int)
    {
        text.resize(1);
        text.append(tail);
    }

    // Four characters, so that mid() copies out of the copy.
    [[gnu::always_inline]] int Read() const { return QString(text.constData(), 4).mid(1, 2).size(); }
};
