#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <string>
#include <vector>

// Real inputs for the judges of a clip's bytes, made at test time: the
// containers that players read, as ffmpeg writes them and as other writers
// lay them out (made by hand from ffmpeg's files, every box where its offsets
// keep it valid: ffmpeg decodes each without a word), and the pages that
// something in the way of a service sends in place of a file.
namespace MediaVariants {

struct Input
{
    std::string name;
    QByteArray bytes;
};

inline QByteArray Word(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A box of type whose size field says size (its body not included).
inline QByteArray BoxHead(const char* type, quint32 size)
{
    return Word(size) + QByteArray(type, 4);
}

// The top-level box of bytes at offset, whole.
inline QByteArray BoxAt(const QByteArray& bytes, int offset)
{
    return bytes.mid(offset, static_cast<int>(qFromBigEndian<quint32>(bytes.constData() + offset)));
}

// A file made by ffmpeg from 0.4 s of a 64x48 test picture with arguments.
inline QByteArray Made(const QTemporaryDir& directory, const QString& name, const QStringList& arguments)
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        return QByteArray();
    const QString path = directory.filePath(name);
    QProcess process;
    process.start(ffmpeg, QStringList{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                      "testsrc=size=64x48:rate=25", "-t", "0.4", "-pix_fmt", "yuv420p"} +
                              arguments + QStringList{path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The containers, once per test program; empty when ffmpeg is missing or
// failed. Each ffmpeg MP4 here is ftyp (32 bytes), free (8), mdat, moov; with
// faststart ftyp, moov, free (8), mdat; the QuickTime file ftyp (20), wide, mdat, moov.
inline const std::vector<Input>& Containers()
{
    static const std::vector<Input> inputs = [] {
        std::vector<Input> made;
        QTemporaryDir directory;
        const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-g", "4"};
        const QByteArray mp4 = Made(directory, "plain.mp4", h264 + QStringList{"-f", "mp4"});
        const QByteArray faststart =
            Made(directory, "faststart.mp4", h264 + QStringList{"-movflags", "+faststart", "-f", "mp4"});
        const QByteArray fragmented =
            Made(directory, "fragmented.mp4", h264 + QStringList{"-movflags", "frag_keyframe+empty_moov", "-f", "mp4"});
        const QByteArray mov = Made(directory, "clip.mov", h264 + QStringList{"-f", "mov"});
        const QByteArray mxf = Made(directory, "clip.mxf", {"-c:v", "mpeg2video", "-f", "mxf"});
        const QByteArray ts = Made(directory, "clip.ts", h264 + QStringList{"-f", "mpegts"});
        if (mp4.size() < 48 || mp4.mid(4, 4) != "ftyp" || mp4.mid(36, 4) != "free" || mp4.mid(44, 4) != "mdat" ||
            faststart.size() < 48 || faststart.mid(4, 4) != "ftyp" || mov.size() < 48 || mov.mid(4, 4) != "ftyp" ||
            mov.mid(24, 4) != "wide" || fragmented.isEmpty() || mxf.isEmpty() || ts.isEmpty())
            return made;
        const QByteArray ftyp = BoxAt(mp4, 0);
        const quint32 mdatSize = qFromBigEndian<quint32>(mp4.constData() + 40);
        const QByteArray fastFtyp = BoxAt(faststart, 0);
        const QByteArray moov = BoxAt(faststart, fastFtyp.size());
        const int fastMdat = fastFtyp.size() + moov.size() + 8;
        const QByteArray movFtyp = BoxAt(mov, 0);
        if (moov.mid(4, 4) != "moov" || faststart.mid(fastMdat + 4, 4) != "mdat")
            return made;
        made = {
            {"MP4", mp4},
            {"MP4 with its file-type box retyped free", BoxHead("free", 32) + mp4.mid(8)},
            {"QuickTime with wide first", mov.mid(20, 8) + BoxHead("free", static_cast<quint32>(movFtyp.size())) +
                                              movFtyp.mid(8) + mov.mid(28)},
            {"MP4 with moov first", moov + BoxHead("free", static_cast<quint32>(fastFtyp.size())) + fastFtyp.mid(8) +
                                        faststart.mid(fastFtyp.size() + moov.size())},
            {"MP4 with free before ftyp", BoxHead("free", 8) + ftyp + mp4.mid(40)},
            {"MP4 with skip before ftyp", BoxHead("skip", 8) + ftyp + mp4.mid(40)},
            {"MP4 and a line end", mp4 + "\n"},
            {"MP4 and four zero bytes", mp4 + QByteArray(4, '\0')},
            {"MP4 and seven bytes whose first word reads as a large size", mp4 + QByteArray("\xFF\xFF\xFF\xFFtai")},
            {"MP4 with a 64-bit mdat", ftyp + Word(1) + "mdat" + Word(0) + Word(mdatSize + 8) + mp4.mid(48)},
            {"MP4 whose last box has size 0", faststart.left(fastMdat) + Word(0) + faststart.mid(fastMdat + 4)},
            {"fragmented MP4", fragmented},
            {"faststart MP4", faststart},
            {"QuickTime", mov},
            {"MXF", mxf},
            {"MPEG-TS", ts},
        };
        return made;
    }();
    return inputs;
}

inline QByteArray Utf16(const QString& text, bool bigEndian, bool mark)
{
    QByteArray bytes = !mark ? QByteArray() : bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text)
    {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray(1, high) + low : QByteArray(1, low) + high;
    }
    return bytes;
}

// The pages: a sign-in page in the encodings that pages come in, JSON, a
// plain notice, and bodies too short to be any video.
inline std::vector<Input> Pages()
{
    const QString page = QString::fromUtf8("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Anmeldung"
                                           "</title></head><body><form>Bitte melden Sie sich an \xE2\x80\x93 f\xC3\xBCr "
                                           "den Zugang.</form></body></html>\n");
    return {
        {"UTF-8 page", page.toUtf8()},
        {"UTF-8 page with its mark", "\xEF\xBB\xBF" + page.toUtf8()},
        {"UTF-16 LE page", Utf16(page, false, true)},
        {"UTF-16 BE page", Utf16(page, true, true)},
        {"UTF-16 LE page without its mark", Utf16(page, false, false)},
        {"JSON", "{\"error\":\"unauthorized\",\"message\":\"Sign in to continue\"}\n"},
        {"plain notice", "Access to this site is blocked by your organisation's web filter.\r\n"},
        {"empty", ""},
        {"one byte", "\n"},
        {"two bytes", "OK"},
    };
}

} // namespace MediaVariants
