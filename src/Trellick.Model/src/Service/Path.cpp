/*
 * Joins path parts and turns outside text into one folder name by plain string work, without
 * touching the disk.
 */
#include "Path.h"

namespace util {

std::string Path::combine(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        return a.substr(0, a.size() - 1) + b;
    if (!aSlash && !bSlash)
        return a + "/" + b;
    return a + b;
}

// For example, "..a..b/ " gives "a.b_".
std::string Path::toFolderName(const std::string& name)
{
    std::string result;
    result.reserve(name.size());
    for (const char c : name)
    {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // become "_".
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            result += '_';
        else if (c == '.' && !result.empty() && result.back() == '.')
            continue;
        else if ((c == '.' || c == ' ') && result.empty())
            continue;
        else
            result += c;
    }
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}

} // namespace util
