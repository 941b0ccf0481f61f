#pragma once

#include <string>
#include <vector>

namespace Trellick::SDK::Util {

// The pieces of text between the characters of delimiters, empty pieces left out.
std::vector<std::string> Split(const std::string& text, const char* delimiters);

} // namespace Trellick::SDK::Util
