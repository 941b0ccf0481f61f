#pragma once

#include <cstddef>
#include <string>

namespace util {

class Path
{
public:
    // The longest name, in bytes, that toFolderName gives. File systems take
    // 255 bytes a name; the rest is room for what the services add to a name
    // ("(12)", "_3", "_0000.m2ts", an extension such as ".MP4" or ".m3u8").
    static constexpr std::size_t kMaxNameBytes = 200;

    // a and b joined by exactly one "/" (only one slash is dropped when both
    // bring one); an empty side gives the other.
    static std::string combine(const std::string& a, const std::string& b);

    // A name from outside (author, device model, date text, clip name) made
    // safe as one folder or file name: "/", "\" and control characters
    // become "_", runs of "." become one, leading dots and blanks go,
    // trailing blanks go. Letters outside ASCII are kept. The result holds at
    // most kMaxNameBytes bytes, cut before a UTF-8 character that would not
    // fit whole. Empty when nothing usable remains.
    static std::string toFolderName(const std::string& name);

    // True when path is root or lies inside it. Both are taken as absolute,
    // cleaned paths whose existing parts have their symbolic links resolved.
    static bool isInside(const std::string& root, const std::string& path);
};

} // namespace util
