#pragma once

#include <cstddef>
#include <string>

namespace util {

// What the first bytes of a file, or of an answer's body, show it to be: a
// page (text or markup where a video was asked for) or a video of a container
// whose own structure they show. A type or a file name is a hint; the bytes
// decide. The downloader refuses an answer typed as text that reads as a
// page; the model refuses a clip whose bytes are not its video.
class MediaBytes
{
public:
    enum class Kind
    {
        Page,    // nothing, text (UTF-8 or another 8-bit code, UTF-16, UTF-32), markup or JSON
        Mp4,     // MP4 or QuickTime: a top-level box at the start
        Mxf,     // MXF: a header partition pack's key at the start
        MpegTs,  // MPEG transport stream: the sync byte at the start of every 188-byte packet
        Other,   // bytes that are neither a page nor a container the judge knows
    };

    // How much of the start tells a page from a video.
    static constexpr size_t kHeadBytes = 512;

    // What head shows, of which its first kHeadBytes are read (all of it
    // when shorter). A video's structure comes first: no page shows one.
    static Kind Read(const char* head, size_t size);
    static Kind Read(const std::string& head) { return Read(head.data(), head.size()); }
    static bool ReadsAsPage(const std::string& head) { return Read(head) == Kind::Page; }

    // The container that a file name names by its extension, in any case
    // (.mp4, .m4v, .mov, .qt, .mxf, .ts); Other for any other name.
    static Kind Named(const std::string& fileName);

    // Whether type (its 4 bytes) is one that a top-level box of an MP4 or
    // QuickTime file has.
    static bool IsTopLevelBox(const char* type);
};

} // namespace util
