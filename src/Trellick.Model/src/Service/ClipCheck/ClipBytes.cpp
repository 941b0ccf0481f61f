#include "Service/Media/ClipBytes.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Trellick::Model::Service {

namespace {

// As much of the start as tells a page or text from a video.
constexpr qint64 kHeadBytes = 64;

bool IsTextByte(unsigned char c)
{
    return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n';
}

// A page or plain text where the video's own signature belongs: a markup
// start ('<' after blanks or a byte order mark) or nothing but text.
bool IsText(const QByteArray& head)
{
    int start = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < head.size() && (head[start] == ' ' || head[start] == '\t' || head[start] == '\r' ||
                                   head[start] == '\n'))
        ++start;
    if (start < head.size() && head[start] == '<')
        return true;
    for (const char c : head)
    {
        if (!IsTextByte(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool HasMp4Name(const std::string& path)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    return suffix == "mp4" || suffix == "m4v";
}

// The types a top-level box of an MP4 or QuickTime file begins with.
bool IsTopLevelType(const char* type)
{
    static const char* const kTypes[] = {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"};
    for (const char* known : kTypes)
    {
        if (std::memcmp(type, known, 4) == 0)
            return true;
    }
    return false;
}

unsigned long long ReadBigEndian(const char* bytes, int count)
{
    unsigned long long value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Walks the top-level boxes: false when one runs past the end of the file.
// A box size that no box can have ends the walk: the bytes do not say more.
bool BoxesEndWithin(QFile& file, long long size)
{
    long long offset = 0;
    while (offset < size)
    {
        if (size - offset < 8 || !file.seek(offset))
            return false;
        std::array<char, 16> header{};
        const qint64 read = file.read(header.data(), size - offset >= 16 ? 16 : 8);
        if (read < 8)
            return false;
        unsigned long long boxSize = ReadBigEndian(header.data(), 4);
        if (boxSize == 0)
            return true; // the box runs to the end of the file
        if (boxSize == 1)
        {
            if (read < 16)
                return false;
            boxSize = ReadBigEndian(header.data() + 8, 8);
            if (boxSize < 16)
                return true;
        }
        else if (boxSize < 8)
        {
            return true;
        }
        if (boxSize > static_cast<unsigned long long>(size - offset))
            return false;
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
        return Verdict::NotVideo;
    // A file that cannot be read now is not judged by what it may hold.
    if (!file.open(QIODevice::ReadOnly))
        return Verdict::Whole;
    const QByteArray head = file.read(kHeadBytes);
    if (head.isEmpty())
        return Verdict::Whole;
    if (IsText(head))
        return Verdict::NotVideo;
    const bool boxed = head.size() >= 8 && IsTopLevelType(head.constData() + 4);
    if (!boxed)
        return HasMp4Name(path) ? Verdict::NotVideo : Verdict::Whole;
    if (HasMp4Name(path) && std::memcmp(head.constData() + 4, "ftyp", 4) != 0)
        return Verdict::NotVideo;
    return BoxesEndWithin(file, size) ? Verdict::Whole : Verdict::CutShort;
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
        return "not of the size stated for it";
    case Verdict::NotVideo:
        return "no video (empty, a page or text)";
    case Verdict::CutShort:
        return "cut short (a box runs past its end)";
    }
    return "unknown";
}

} // namespace Trellick::Model::Service
