#pragma once

#include <string>

namespace util {

class Path
{
public:
    // a and b joined by exactly one "/" (only one slash is dropped when both
    // bring one); an empty side gives the other.
    static std::string combine(const std::string& a, const std::string& b);

    // A name from outside (author, device model, date text) made safe as one
    // folder level: "/", "\" and control characters become "_", runs of "."
    // become one, leading dots and blanks go, trailing blanks go. Letters
    // outside ASCII are kept. Empty when nothing usable remains.
    static std::string toFolderName(const std::string& name);
};

} // namespace util
