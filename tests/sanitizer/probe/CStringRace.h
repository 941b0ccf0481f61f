#pragma once

#include <QByteArray>

// A C string of the probe's in the room that Room gives (in the value, a
// global, the main thread's stack): the writer copies texts into it, the
// reader copies it out, both with Qt's qstrncpy, which works on whatever
// memory its caller gives it.
template <typename Room>
struct CStringRace
{
    Room room;

    [[gnu::always_inline]] void Write(int round)
    {
        qstrncpy(room.Text(), round % 2 == 0 ? "abcdef" : "uvwxyz", Room::kSize);
    }

    [[gnu::always_inline]] int Read() const
    {
        char copy[8];
        qstrncpy(copy, room.Text(), sizeof copy);
        return copy[0] == 'a' ? 1 : 0;
    }
};
