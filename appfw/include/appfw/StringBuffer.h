#pragma once

#include <string>

#include "appfw/ComTypes.h"

namespace appfw {

// The framework's string getter convention: a null buffer asks for the length,
// a buffer whose size (without terminator) is below the length is refused,
// otherwise the text and its terminator are copied.
HRESULT CopyStringOut(const std::string& text, char* buffer, int size, int* pLength);

} // namespace appfw
