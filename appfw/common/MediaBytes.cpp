#include "util/MediaBytes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace util {

namespace {

constexpr size_t kTsPacketBytes = 188;
constexpr unsigned char kTsSync = 0x47;
// The key of an MXF partition pack, up to the byte that tells its kind;
// a file begins with its header partition (kind 2).
constexpr unsigned char kMxfPartitionKey[] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01,
                                              0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x02};

unsigned Byte(const char* bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

unsigned long long BigEndian(const char* bytes, size_t count)
{
    unsigned long long value = 0;
    for (size_t i = 0; i < count; ++i)
        value = (value << 8) | Byte(bytes, i);
    return value;
}

bool StartsWith(const char* bytes, size_t size, const unsigned char* prefix, size_t length)
{
    return size >= length && std::memcmp(bytes, prefix, length) == 0;
}

// The first box's head: a type that a top-level box has, and a size that a
// box can have (0 runs to the end of the file, 1 is followed by 64 bits).
bool ShowsMp4(const char* head, size_t size)
{
    if (size < 8 || !MediaBytes::IsTopLevelBox(head + 4))
        return false;
    const unsigned long long boxSize = BigEndian(head, 4);
    if (boxSize == 1)
        return size >= 16 && BigEndian(head + 8, 8) >= 16;
    return boxSize == 0 || boxSize >= 8;
}

// A sync byte at every packet start within head; one alone could be a text's "G".
bool ShowsMpegTs(const char* head, size_t size)
{
    if (size <= kTsPacketBytes)
        return false;
    for (size_t at = 0; at < size; at += kTsPacketBytes)
        if (Byte(head, at) != kTsSync)
            return false;
    return true;
}

// How a text's characters are written: in units of 1, 2 or 4 bytes, the
// most significant first or last.
struct Encoding
{
    size_t unit;
    bool bigEndian;
};

unsigned long Character(const char* bytes, size_t at, Encoding encoding)
{
    unsigned long value = 0;
    for (size_t i = 0; i < encoding.unit; ++i)
        value = (value << 8) | Byte(bytes, at + (encoding.bigEndian ? i : encoding.unit - 1 - i));
    return value;
}

bool IsBlank(unsigned long c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Text holds no NUL and no control character but the blanks, line and page breaks.
bool IsTextCharacter(unsigned long c)
{
    return IsBlank(c) || c == '\v' || c == '\f' || (c >= 0x20 && c != 0x7F && c <= 0x10FFFF);
}

// Markup ('<' after blanks), or text to the end. A unit cut off by the end
// of head is not judged.
bool ReadsAsText(const char* bytes, size_t size, Encoding encoding)
{
    bool leading = true;
    for (size_t at = 0; at + encoding.unit <= size; at += encoding.unit)
    {
        const unsigned long c = Character(bytes, at, encoding);
        if (leading && IsBlank(c))
            continue;
        if (leading && c == '<')
            return true;
        leading = false;
        if (!IsTextCharacter(c))
            return false;
    }
    return true;
}

// Without a byte order mark, UTF-16 and UTF-32 show by their NULs: text of
// the first 256 characters leaves every high byte of every unit NUL.
bool HighBytesAreNul(const char* bytes, size_t size, Encoding encoding)
{
    if (size < encoding.unit)
        return false;
    for (size_t at = 0; at + encoding.unit <= size; at += encoding.unit)
    {
        for (size_t i = 0; i + 1 < encoding.unit; ++i)
            if (Byte(bytes, at + (encoding.bigEndian ? i : encoding.unit - 1 - i)) != 0)
                return false;
    }
    return true;
}

bool IsPage(const char* head, size_t size)
{
    if (size == 0)
        return true;
    const struct
    {
        unsigned char mark[4];
        size_t length;
        Encoding encoding;
    } marks[] = {
        {{0xFF, 0xFE, 0x00, 0x00}, 4, {4, false}}, {{0x00, 0x00, 0xFE, 0xFF}, 4, {4, true}},
        {{0xFF, 0xFE}, 2, {2, false}},             {{0xFE, 0xFF}, 2, {2, true}},
        {{0xEF, 0xBB, 0xBF}, 3, {1, false}},
    };
    for (const auto& mark : marks)
        if (StartsWith(head, size, mark.mark, mark.length))
            return ReadsAsText(head + mark.length, size - mark.length, mark.encoding);
    for (const Encoding wide : {Encoding{4, false}, Encoding{4, true}, Encoding{2, false}, Encoding{2, true}})
        if (HighBytesAreNul(head, size, wide))
            return ReadsAsText(head, size, wide);
    return ReadsAsText(head, size, Encoding{1, false});
}

} // namespace

MediaBytes::Kind MediaBytes::Read(const char* head, size_t size)
{
    size = head == nullptr ? 0 : std::min(size, kHeadBytes);
    if (ShowsMp4(head, size))
        return Kind::Mp4;
    if (StartsWith(head, size, kMxfPartitionKey, sizeof(kMxfPartitionKey)))
        return Kind::Mxf;
    if (ShowsMpegTs(head, size))
        return Kind::MpegTs;
    return IsPage(head, size) ? Kind::Page : Kind::Other;
}

MediaBytes::Kind MediaBytes::Named(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return Kind::Other;
    std::string extension = fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "mp4" || extension == "m4v" || extension == "mov" || extension == "qt")
        return Kind::Mp4;
    if (extension == "mxf")
        return Kind::Mxf;
    if (extension == "ts")
        return Kind::MpegTs;
    return Kind::Other;
}

bool MediaBytes::IsTopLevelBox(const char* type)
{
    static const char* const kTypes[] = {"ftyp", "styp", "moov", "moof", "mdat", "free", "skip", "wide", "pnot",
                                         "uuid", "sidx", "ssix", "mfra", "meta", "pdin", "prft", "emsg"};
    return std::any_of(std::begin(kTypes), std::end(kTypes),
                       [type](const char* known) { return std::memcmp(type, known, 4) == 0; });
}

} // namespace util
