#pragma once

// Room in a global of the probe's.
inline char g_globalRoomText[64] = {};

struct GlobalRoom
{
    static constexpr unsigned kSize = sizeof g_globalRoomText;

    char* Text() { return g_globalRoomText; }
    const char* Text() const { return g_globalRoomText; }
};
