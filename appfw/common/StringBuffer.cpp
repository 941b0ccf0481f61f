/*
 * Copies a string into a caller's buffer, or with a null buffer only reports its length. size
 * counts characters without the NUL, so the buffer itself must hold one byte more: for "abc" a
 * size of 3 is accepted and the NUL goes to buffer[3].
 */
#include "appfw/StringBuffer.h"

namespace appfw {

HRESULT CopyStringOut(const std::string& text, char* buffer, int size, int* pLength)
{
    const int length = static_cast<int>(text.size());
    if (buffer == nullptr)
    {
        if (pLength == nullptr)
            return E_POINTER;
        *pLength = length;
        return S_OK;
    }
    if (size < length)
        return E_OUTOFMEMORY;
    text.copy(buffer, text.size());
    buffer[length] = '\0';
    if (pLength != nullptr)
        *pLength = length;
    return S_OK;
}

} // namespace appfw
