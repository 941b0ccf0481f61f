#pragma once

#include <string>

namespace util {

class Directory
{
public:
    // The running executable's directory with a trailing "/"; empty when the
    // system does not tell (there is no /proc/self/exe).
    static std::string getExcutingDirectory();
};

} // namespace util
