#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "Service/Media/ClipBytes.h"
#include "SimulatedService.h"

using Trellick::Model::Service::ClipBytes;
using Verdict = ClipBytes::Verdict;

// A clip's file is judged by its own bytes alone: there, of the size stated
// for it, a video and not a page or text, and for an MP4 or QuickTime file
// top-level boxes that end within it. What the bytes cannot show (a container
// of another kind) is kept.
namespace {

QByteArray AnyProxy()
{
    QDirIterator it(QString::fromStdString(SimulatedService::DataDir()) + "/ftproot", {"*.MP4"}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (!it.hasNext())
        return QByteArray();
    QFile file(it.next());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Box(const char* type, const QByteArray& body)
{
    const quint32 size = static_cast<quint32>(8 + body.size());
    QByteArray box;
    for (int shift = 24; shift >= 0; shift -= 8)
        box.append(static_cast<char>((size >> shift) & 0xFF));
    return box + QByteArray(type, 4) + body;
}

// A box with a 64-bit size that states bodySize bytes of body after its 16-byte head.
QByteArray LargeBox(const char* type, quint64 statedBody, const QByteArray& body)
{
    const quint64 size = 16 + statedBody;
    QByteArray box = QByteArray::fromHex("00000001") + QByteArray(type, 4);
    for (int shift = 56; shift >= 0; shift -= 8)
        box.append(static_cast<char>((size >> shift) & 0xFF));
    return box + body;
}

TEST(ClipBytesTest, JudgesOnlyWhatTheBytesShow)
{
    const QByteArray proxy = AnyProxy();
    ASSERT_GT(proxy.size(), 4096);
    const QByteArray ftyp = Box("ftyp", QByteArray("isom\0\0\0\1isom", 12));
    const QByteArray mxf = QByteArray::fromHex("060E2B34020501010D01020101020400") + QByteArray(4000, '\x11');
    const struct
    {
        const char* name;
        const char* fileName;
        QByteArray bytes;   // written unless missing
        long long stated;   // -1: the size of the bytes
        Verdict verdict;
        bool missing = false;
    } cases[] = {
        {"a served proxy", "a.MP4", proxy, -1, Verdict::Whole},
        {"a served proxy, no size stated", "a.MP4", proxy, 0, Verdict::Whole},
        {"no file", "a.MP4", QByteArray(), 0, Verdict::Missing, true},
        {"not of the stated size", "a.MP4", proxy.left(proxy.size() / 2), proxy.size(), Verdict::WrongSize},
        {"empty", "a.MP4", QByteArray(), 0, Verdict::NotVideo},
        {"a sign-in page", "a.MP4", "<html><body>Please sign in</body></html>", -1, Verdict::NotVideo},
        {"a page after blanks", "a.MP4", "\r\n  <!DOCTYPE html><html></html>", -1, Verdict::NotVideo},
        {"plain text", "a.MP4", "Blocked by the web filter.", -1, Verdict::NotVideo},
        {"a page where another container's video belongs", "a.MXF", "<html>Sign in</html>", -1, Verdict::NotVideo},
        {"an MP4 without ftyp at its start", "a.MP4", QByteArray::fromHex("DEADBEEF00") + proxy.mid(5), -1,
         Verdict::NotVideo},
        {"an MP4 that begins with moov", "a.MP4", Box("moov", QByteArray(64, '\x01')), -1, Verdict::NotVideo},
        {"cut 1000 bytes short under a true length", "a.MP4", proxy.left(proxy.size() - 1000), -1,
         Verdict::CutShort},
        {"cut inside a box head", "a.MP4", ftyp + QByteArray::fromHex("000010"), -1, Verdict::CutShort},
        {"a 64-bit box that runs past the end", "a.MP4", ftyp + LargeBox("mdat", 100000, QByteArray(500, '\x02')),
         -1, Verdict::CutShort},
        {"a 64-bit box that ends at the end", "a.MP4", ftyp + LargeBox("mdat", 500, QByteArray(500, '\x02')), -1,
         Verdict::Whole},
        {"a last box that runs to the end", "a.MP4", ftyp + QByteArray::fromHex("00000000") + "mdat" +
                                                         QByteArray(700, '\x03'), -1, Verdict::Whole},
        {"a QuickTime file that begins with wide", "a.MOV", Box("wide", "") + Box("mdat", QByteArray(300, '\x04')),
         -1, Verdict::Whole},
        {"another container", "a.MXF", mxf, -1, Verdict::Whole},
        {"another container, cut", "a.MXF", mxf.left(1000), -1, Verdict::Whole},
    };
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    int n = 0;
    for (const auto& c : cases)
    {
        const QString path = directory.filePath(QString::number(++n) + "/" + c.fileName);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (!c.missing)
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const long long stated = c.stated < 0 ? c.bytes.size() : c.stated;
        EXPECT_EQ(c.verdict, ClipBytes::Judge(path.toStdString(), stated)) << c.name;
    }
}

} // namespace
