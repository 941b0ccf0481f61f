#pragma once

// Room in the value itself, a block that the probe allocates.
struct BlockRoom
{
    static constexpr unsigned kSize = 64;
    char text[kSize] = {};

    char* Text() { return text; }
    const char* Text() const { return text; }
};
