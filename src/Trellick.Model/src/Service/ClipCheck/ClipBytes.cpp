#include "Service/ClipCheck/ClipBytes.h"

#include <QFile>
#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "util/MediaBytes.h"

namespace Trellick::Model::Service {

using util::MediaBytes;

namespace {

unsigned long long ReadBigEndian(const char* bytes, int count)
{
    unsigned long long value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The boxes whose loss a player does not get over: the movie's description,
// a fragment's, and the media data.
bool CarriesMedia(const char* type)
{
    return std::memcmp(type, "moov", 4) == 0 || std::memcmp(type, "moof", 4) == 0 ||
           std::memcmp(type, "mdat", 4) == 0;
}

// Walks the top-level boxes: false when one that carries media runs past the
// end of the file. Bytes that are not a box of a known type (a line end, some
// zeros after the last box) end the walk as a tail; so does a box of another
// type that runs past the end, and a size that no box can have.
bool MediaEndsWithin(QFile& file, long long size)
{
    long long offset = 0;
    while (size - offset >= 8)
    {
        std::array<char, 16> header{};
        if (!file.seek(offset))
            return true;
        const qint64 read = file.read(header.data(), size - offset >= 16 ? 16 : 8);
        if (read < 8 || !MediaBytes::IsTopLevelBox(header.data() + 4))
            return true;
        unsigned long long boxSize = ReadBigEndian(header.data(), 4);
        if (boxSize == 0)
            return true; // the box runs to the end of the file
        if (boxSize == 1)
        {
            if (read < 16)
                return !CarriesMedia(header.data() + 4);
            boxSize = ReadBigEndian(header.data() + 8, 8);
            if (boxSize < 16)
                return true;
        }
        else if (boxSize < 8)
        {
            return true;
        }
        if (boxSize > static_cast<unsigned long long>(size - offset))
            return !CarriesMedia(header.data() + 4);
        offset += static_cast<long long>(boxSize);
    }
    return true;
}

} // namespace

ClipBytes::Verdict ClipBytes::Judge(const std::string& path, long long statedSize)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return Verdict::Missing;
    // Something else than a file (a pipe, a device) is not read: its bytes
    // may never come.
    if (error || status.type() != std::filesystem::file_type::regular)
        return Verdict::Whole;
    QFile file(QString::fromStdString(path));
    const long long size = file.size();
    if (statedSize > 0 && size != statedSize)
        return Verdict::WrongSize;
    if (size == 0)
        return Verdict::Empty;
    // A file that cannot be read now is not judged by what it may hold.
    if (!file.open(QIODevice::ReadOnly))
        return Verdict::Whole;
    const QByteArray head = file.read(static_cast<qint64>(MediaBytes::kHeadBytes));
    if (head.isEmpty())
        return Verdict::Whole;
    switch (MediaBytes::Read(head.constData(), static_cast<size_t>(head.size())))
    {
    case MediaBytes::Kind::Page:
        return Verdict::Page;
    case MediaBytes::Kind::Mp4:
        return MediaEndsWithin(file, size) ? Verdict::Whole : Verdict::CutShort;
    case MediaBytes::Kind::Mxf:
    case MediaBytes::Kind::MpegTs:
        return Verdict::Whole;
    case MediaBytes::Kind::Other:
        break;
    }
    return MediaBytes::Named(path) == MediaBytes::Kind::Other ? Verdict::Whole : Verdict::NotVideo;
}

const char* ClipBytes::Describe(Verdict verdict)
{
    switch (verdict)
    {
    case Verdict::Whole:
        return "whole";
    case Verdict::Missing:
        return "missing";
    case Verdict::WrongSize:
        return "not of the size its transfer recorded";
    case Verdict::Empty:
        return "empty";
    case Verdict::Page:
        return "a web page in place of the video";
    case Verdict::NotVideo:
        return "no video (its bytes show no structure of its container)";
    case Verdict::CutShort:
        return "cut short (a box of its media runs past its end)";
    }
    return "unknown";
}

} // namespace Trellick::Model::Service
