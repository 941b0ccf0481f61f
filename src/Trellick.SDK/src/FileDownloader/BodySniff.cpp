/*
 * Gathers a body's pieces in order across calls until kBytes are held.
 */
#include "FileDownloader/BodySniff.h"

namespace Trellick::SDK {

bool BodySniff::Add(const char* data, size_t size)
{
    if (data != nullptr && size > 0)
        m_bytes.append(data, size);
    return m_bytes.size() >= kBytes;
}

std::string BodySniff::Take()
{
    std::string bytes;
    // Swapping with an empty string also clears m_bytes.
    bytes.swap(m_bytes);
    return bytes;
}

void BodySniff::Clear()
{
    m_bytes.clear();
}

} // namespace Trellick::SDK
