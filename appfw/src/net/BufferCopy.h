#pragma once

#include <string>
#include <vector>

#include "appfw/ComTypes.h"

namespace appfw::net {

// Getter conventions of the HTTP model: like the framework's string getter, but the
// first size bytes of the caller's buffer are zeroed before the copy.
class BufferCopy
{
public:
    // Text and its terminator (the buffer holds size + 1 bytes).
    static HRESULT CopyText(const std::string& text, char* buffer, int size, int* pLength);
    // Bytes without a terminator (the buffer holds size bytes).
    static HRESULT CopyBytes(const std::vector<unsigned char>& bytes, unsigned char* buffer, int size, int* pLength)
    {
        return CopyBytes(bytes.data(), bytes.size(), buffer, size, pLength);
    }
    static HRESULT CopyBytes(const unsigned char* bytes, size_t count, unsigned char* buffer, int size, int* pLength);
    // A setter's copy of caller bytes: null data or a size of 0 or less empties the target.
    static void Assign(std::vector<unsigned char>& target, const unsigned char* data, int size);
};

} // namespace appfw::net
