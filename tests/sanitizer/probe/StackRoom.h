#pragma once

// Room on the main thread's stack, which main() gives before the race.
inline char* g_pStackRoomText = nullptr;

struct StackRoom
{
    static constexpr unsigned kSize = 64;

    char* Text() { return g_pStackRoomText; }
    const char* Text() const { return g_pStackRoomText; }
};
