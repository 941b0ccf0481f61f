/*
 * Copies text and bytes between the HTTP objects and the buffers of their callers.
 */
#include "net/BufferCopy.h"

#include <cstring>

#include "appfw/StringBuffer.h"

namespace appfw::net {

HRESULT BufferCopy::CopyText(const std::string& text, char* buffer, int size, int* pLength)
{
    // A buffer too small for the text is left out of the zeroing; CopyStringOut then decides the
    // result.
    if (buffer != nullptr && size >= static_cast<int>(text.size()))
        std::memset(buffer, 0, static_cast<size_t>(size));
    return CopyStringOut(text, buffer, size, pLength);
}

HRESULT BufferCopy::CopyBytes(const unsigned char* bytes, size_t count, unsigned char* buffer, int size, int* pLength)
{
    const int length = static_cast<int>(count);
    // A null buffer asks for the length only, so a caller can size its buffer first.
    if (buffer == nullptr)
    {
        if (pLength == nullptr)
            return E_POINTER;
        *pLength = length;
        return S_OK;
    }
    if (size < length)
        return E_OUTOFMEMORY;
    // Three bytes copied into a buffer of 8 leave five zero bytes behind them.
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (length > 0)
        std::memcpy(buffer, bytes, count);
    if (pLength != nullptr)
        *pLength = length;
    return S_OK;
}

void BufferCopy::Assign(std::vector<unsigned char>& target, const unsigned char* data, int size)
{
    if (data == nullptr || size <= 0)
        target.clear();
    else
        target.assign(data, data + size);
}

} // namespace appfw::net
