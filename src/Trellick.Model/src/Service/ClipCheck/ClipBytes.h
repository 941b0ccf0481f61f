#pragma once

#include <string>

namespace Trellick::Model::Service {

// What a clip's file shows of itself, judged by its own bytes alone: whether
// it is there, of the size stated for it, a video where one is expected and,
// for an MP4 or QuickTime file, whether its top-level boxes end within it.
// A tool that cannot read the file says nothing of it: only what the bytes
// show puts a clip back. What the bytes cannot show (a container that is
// neither of these, a path that is no regular file) is kept.
class ClipBytes
{
public:
    enum class Verdict
    {
        Whole,
        Missing,
        WrongSize,  // not of the size stated for the clip
        NotVideo,   // empty, a page or text, an MP4 without its ftyp box
        CutShort,   // a box of the container runs past the end of the file
    };

    // statedSize 0 or less: no size was stated, the size is not judged.
    static Verdict Judge(const std::string& path, long long statedSize);
    // The verdict in words, for the log.
    static const char* Describe(Verdict verdict);
};

} // namespace Trellick::Model::Service
