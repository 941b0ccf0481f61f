#include "FileDownloader/BodySniff.h"

#include <algorithm>
#include <cstring>

namespace Trellick::SDK {

namespace {

constexpr size_t kTsPacketBytes = 188;
constexpr unsigned char kTsSync = 0x47;

bool StartsWith(const std::string& body, size_t offset, const char* signature, size_t length)
{
    return body.size() >= offset + length && std::memcmp(body.data() + offset, signature, length) == 0;
}

// The first bytes of the video files the service holds.
bool HasVideoSignature(const std::string& body)
{
    // MP4 and QuickTime: a box type after the box's size.
    for (const char* box : {"ftyp", "moov", "mdat", "wide", "free"})
        if (StartsWith(body, 4, box, 4))
            return true;
    // MXF: the partition pack key.
    if (StartsWith(body, 0, "\x06\x0E\x2B\x34", 4))
        return true;
    // MPEG transport stream: a sync byte at every packet start. One alone
    // could be a text's "G".
    if (body.size() <= kTsPacketBytes)
        return false;
    for (size_t at = 0; at < body.size(); at += kTsPacketBytes)
        if (static_cast<unsigned char>(body[at]) != kTsSync)
            return false;
    return true;
}

// A byte that text does not hold: NUL and the control codes but the blanks
// and line ends.
bool IsBinaryByte(unsigned char byte)
{
    const bool blank = byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
    return (byte < 0x20 && !blank) || byte == 0x7F;
}

} // namespace

bool BodySniff::Add(const char* data, size_t size)
{
    if (data != nullptr && size > 0)
        m_bytes.append(data, size);
    return m_bytes.size() >= kBytes;
}

std::string BodySniff::Take()
{
    std::string bytes;
    bytes.swap(m_bytes);
    return bytes;
}

void BodySniff::Clear()
{
    m_bytes.clear();
}

bool BodySniff::ReadsAsPage(const std::string& body)
{
    const std::string head = body.substr(0, kBytes);
    if (head.empty())
        return true;
    if (HasVideoSignature(head))
        return false;
    return std::none_of(head.begin(), head.end(), [](char c) { return IsBinaryByte(static_cast<unsigned char>(c)); });
}

} // namespace Trellick::SDK
