/*
 * Checks how MediaBytes sorts the first bytes of a file into page, container kind or other, and
 * how it names a container by file extension alone. Generated containers and pages from
 * MediaVariants are cut to their head and read; hand-made heads then probe the borders between the
 * kinds. Text of any sort counts as a page, not only HTML.
 */
#include <gtest/gtest.h>

#include <string>

#include "MediaVariants.h"
#include "util/MediaBytes.h"

using util::MediaBytes;
using Kind = MediaBytes::Kind;

// One judge of what a file's first bytes are: a page, or a video of a
// container whose own structure they show. Held against the files that
// ffmpeg writes and other writers lay out, and against the pages that come
// in place of a file.
namespace {

// Cuts to kHeadBytes; a shorter file is passed whole.
std::string Head(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(std::min<int>(bytes.size(), MediaBytes::kHeadBytes)));
}

// Widens each ASCII character to four bytes: "S" becomes 00 00 00 53 in big-endian order and 53 00
// 00 00 in little-endian. The marks contain NULs, so their length is given; without it the string
// would end at the first one.
std::string Utf32(const std::string& ascii, bool bigEndian, bool mark)
{
    std::string bytes = !mark ? std::string() : bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
    for (const char c : ascii)
        bytes += bigEndian ? std::string(3, '\0') + c : c + std::string(3, '\0');
    return bytes;
}

TEST(MediaBytesTest, ReadsTheContainersThatPlayersReadAsVideo)
{
    const auto& containers = MediaVariants::Containers();
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(containers.empty()) << "ffmpeg made no files";
    for (const auto& input : containers)
    {
        // Every container in the list other than these two is expected to read as Mp4.
        const Kind expected = input.name == "MXF" ? Kind::Mxf : input.name == "MPEG-TS" ? Kind::MpegTs : Kind::Mp4;
        EXPECT_EQ(expected, MediaBytes::Read(Head(input.bytes))) << input.name;
    }
}

TEST(MediaBytesTest, ReadsWhatComesInPlaceOfAFileAsAPage)
{
    for (const auto& input : MediaVariants::Pages())
        EXPECT_EQ(Kind::Page, MediaBytes::Read(Head(input.bytes))) << input.name;
}

TEST(MediaBytesTest, JudgesTheBytesNextToThePagesAndTheVideos)
{
    // 188 bytes, the length of a transport packet, starting with the sync byte 0x47. That byte is
    // also the letter "G", hence the "Gateway Timeout" row.
    const std::string tsPacket = "\x47" + std::string(187, '\x10');
    const std::string mxfKey("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x02\x04\x00", 16);
    std::string binary;
    // Gives 7, 158, 53 and so on. As 151 is odd, the first 256 values are all different, so the
    // bytes cover the full range and are the same in each run.
    for (int i = 0; i < 300; ++i)
        binary += static_cast<char>((i * 151 + 7) % 256);
    // A box starts with a big-endian 32-bit size and a four-letter type. Size 3 is less than those
    // 8 bytes; size 1 announces a 64-bit size, which makes the head 16 bytes and a size of 8 too
    // small; size 0 runs to the end of the file and is valid. Split literals such as "\x10" "abcd"
    // keep the letters from being read as more hex digits.
    const struct
    {
        const char* name;
        std::string head;
        Kind kind;
    } cases[] = {
        {"a page after blanks", "\r\n  <!DOCTYPE html><html></html>", Kind::Page},
        {"markup with a control byte later", "<html>\x01</html>", Kind::Page},
        {"text in an 8-bit code", "Zugang f\xFCr G\xE4ste gesperrt.", Kind::Page},
        {"text that starts like a transport stream", "Gateway Timeout", Kind::Page},
        {"UTF-32 with its mark", Utf32("<html>Sign in</html>", false, true), Kind::Page},
        {"UTF-32 BE without its mark", Utf32("Sign in", true, false), Kind::Page},
        {"UTF-16 BE without its mark", std::string("\0S\0i\0g\0n", 8), Kind::Page},
        {"text up to the head's end, binary after", std::string(MediaBytes::kHeadBytes, 'a') + '\0', Kind::Page},
        {"a NUL in text", std::string("plain\0text", 10), Kind::Other},
        {"a control byte in text", "text\x01with a control byte", Kind::Other},
        {"one NUL byte", std::string(1, '\0'), Kind::Other},
        {"NULs", std::string(8, '\0'), Kind::Other},
        {"300 binary bytes", binary, Kind::Other},
        {"binary head, text after", "\x01" + std::string(2000, 'a'), Kind::Other},
        {"a box of a type no top-level box has", std::string("\0\0\0\x10" "abcd", 8) + std::string(8, '\0'), Kind::Other},
        {"a box of size 3", std::string("\0\0\0\x03" "moov", 8) + std::string(8, '\0'), Kind::Other},
        {"a 64-bit size smaller than its head", std::string("\0\0\0\x01" "mdat" "\0\0\0\0\0\0\0\x08", 16), Kind::Other},
        {"a box of size 0 first", std::string("\0\0\0\0" "mdat", 8) + binary, Kind::Mp4},
        {"uuid first", std::string("\0\0\0\x18" "uuid", 8) + std::string(16, '\x01'), Kind::Mp4},
        {"styp first", std::string("\0\0\0\x18" "styp" "msdh", 12) + std::string(12, '\0'), Kind::Mp4},
        {"one transport packet", tsPacket, Kind::Other},
        {"transport packets", tsPacket + tsPacket + tsPacket, Kind::MpegTs},
        {"a lost sync byte", tsPacket + std::string(1, '\x46') + tsPacket.substr(1), Kind::Other},
        {"MXF's key", mxfKey + binary, Kind::Mxf},
        {"MXF's key cut", mxfKey.substr(0, 8), Kind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, MediaBytes::Read(c.head)) << c.name;
}

// Only what follows the last dot of the file name counts. "MP4" has no dot, and in
// "clip.mp4/notes" the dot belongs to a directory, so both are Other. "m2ts" is not taken for
// "ts".
TEST(MediaBytesTest, NamesAContainerByItsExtensionInAnyCase)
{
    const struct
    {
        const char* name;
        Kind kind;
    } cases[] = {
        {"A001C001.MP4", Kind::Mp4}, {"clip.m4v", Kind::Mp4},   {"dir/A001.MOV", Kind::Mp4},
        {"clip.qt", Kind::Mp4},      {"A001.MXF", Kind::Mxf},   {"clip.ts", Kind::MpegTs},
        {"clip.m2ts", Kind::Other},  {"A001.xml", Kind::Other}, {"clip.mp4/notes", Kind::Other},
        {"MP4", Kind::Other},        {"", Kind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, MediaBytes::Named(c.name)) << c.name;
}

} // namespace
