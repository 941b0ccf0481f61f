#pragma once

#include <string>

namespace Trellick::Model::Service {

// What a clip's file shows of itself, judged by its own bytes alone (see
// util::MediaBytes): whether it is there, of the size its transfer recorded,
// a video and not a page, and, for an MP4 or QuickTime file, whether a box
// that carries its media runs past its end. A clip is thrown away only for
// what shows that it is not the service's file: bytes after the last whole
// box are a tail, and a structure that is odd but cut nowhere is kept (a tool
// that cannot read it says so itself). What the bytes cannot show (a
// container the judge does not know, a path that is no regular file) is kept.
class ClipBytes
{
public:
    enum class Verdict
    {
        Whole,
        Missing,
        WrongSize,  // not of the size its transfer recorded
        Empty,
        Page,       // a web page or text in place of the video
        NotVideo,   // named as a container whose structure its bytes do not show
        CutShort,   // its moov, moof or mdat box runs past the end of the file
    };

    // statedSize 0 or less: no size was recorded, the size is not judged.
    static Verdict Judge(const std::string& path, long long statedSize);
    // The verdict in words, for the log.
    static const char* Describe(Verdict verdict);
};

} // namespace Trellick::Model::Service
