/*
 * Writes byte sequences to files, has ClipBytes::Judge look at each one together with a stated
 * size, and compares the verdict with the expected one. The bytes come from a served proxy, from
 * containers made by ffmpeg, from pages, and from MP4 boxes put together by hand. Each test fills
 * a list of cases and passes it to Expect, which does the writing and judging. The sources return
 * empty bytes when they find nothing, so the tests assert that they got some before cutting them
 * up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <string>
#include <vector>

#include "MediaVariants.h"
#include "Service/ClipCheck/ClipBytes.h"
#include "SimulatedService.h"

using Trellick::Model::Service::ClipBytes;
using Verdict = ClipBytes::Verdict;

// A clip's file is thrown away only for what its own bytes show: missing, not
// of the size its transfer recorded, empty, a page, no structure of the
// container it is named as, or a box of its media that runs past its end.
// Bytes after the last whole box are a tail; a container that the judge does
// not know, and a structure that is odd but cut nowhere, are kept.
namespace {

// Takes whichever MP4 the directory walk meets first, so tests may rely on its being a proxy but
// not on its exact size or content. The callers require more than 4096 bytes, which leaves room
// for cutting 1000 off the end.
QByteArray AnyProxy()
{
    QDirIterator it(QString::fromStdString(SimulatedService::DataDir()) + "/ftproot", {"*.MP4"}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (!it.hasNext())
        return QByteArray();
    QFile file(it.next());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 32-bit size counts the 8-byte head as well: a body of 700 bytes gives a box that states 708.
// The type must have four characters.
QByteArray Box(const char* type, const QByteArray& body)
{
    return MediaVariants::BoxHead(type, static_cast<quint32>(8 + body.size())) + body;
}

// A box with a 64-bit size that states statedBody bytes of body after its 16-byte head.
QByteArray LargeBox(const char* type, quint64 statedBody, const QByteArray& body)
{
    QByteArray size(8, '\0');
    // The stated size covers the 16-byte head and is independent of the body really appended. With
    // statedBody 100000 and 500 bytes of body, the box claims 100016 bytes but holds 516.
    qToBigEndian<quint64>(16 + statedBody, size.data());
    // A 32-bit size of 1 tells the reader that the real size follows the type as 64 bits.
    return MediaVariants::Word(1) + QByteArray(type, 4) + size + body;
}

// The offset of the last top-level box of an MP4 file whose boxes all state their size.
int LastBoxAt(const QByteArray& bytes)
{
    int offset = 0;
    for (int next = 0; next + 8 <= bytes.size();)
    {
        offset = next;
        const quint32 size = qFromBigEndian<quint32>(bytes.constData() + next);
        // Sizes below 8 cannot be stepped over: 0 would keep the loop on the same spot for ever,
        // and 1 stands for a 64-bit size. The walk ends at that box and returns its offset.
        if (size < 8)
            break;
        next += static_cast<int>(size);
    }
    return offset;
}

// The container of that name that ffmpeg made; empty when there is none.
QByteArray Container(const std::string& name)
{
    for (const auto& input : MediaVariants::Containers())
        if (input.name == name)
            return input.bytes;
    return QByteArray();
}

// One file to judge and the verdict it must get. The missing flag comes last with a default, so
// that the other cases can leave it out.
struct Case
{
    std::string name;
    std::string fileName;
    QByteArray bytes;   // written unless missing
    // 0 stands for a transfer that recorded no size.
    long long stated;   // -1: the size of the bytes
    Verdict verdict;
    bool missing = false;
};

void Expect(const std::vector<Case>& cases)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    int n = 0;
    for (const auto& c : cases)
    {
        // Many cases share one file name, and its extension matters to the verdict. The counter
        // gives each a folder of its own, such as 1/A001C001.MP4 and 2/A001C001.MP4.
        const QString path = directory.filePath(QString::number(++n) + "/" + QString::fromStdString(c.fileName));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // For a missing file only the folder is made, so the path leads nowhere.
        if (!c.missing)
        {
            // The block ends the QFile's life before Judge runs, which flushes and closes the
            // file. Otherwise Judge could see fewer bytes than were written.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const long long stated = c.stated < 0 ? c.bytes.size() : c.stated;
        // Comparing the descriptions instead of the enum values makes a failure readable.
        EXPECT_EQ(ClipBytes::Describe(c.verdict), std::string(ClipBytes::Describe(ClipBytes::Judge(path.toStdString(),
                                                                                                      stated))))
            << c.name;
    }
}

// Covers files that must be kept: each container from ffmpeg, and one proxy under two extensions.
// The same proxy with a stated size of 0 shows that an unrecorded size is not held against a file.
TEST(ClipBytesTest, KeepsEveryContainerThatPlayersRead)
{
    std::vector<Case> cases;
    for (const auto& input : MediaVariants::Containers())
        cases.push_back({input.name, "A001C001.MP4", input.bytes, -1, Verdict::Whole});
    ASSERT_FALSE(cases.empty()) << "ffmpeg made no files";
    const QByteArray proxy = AnyProxy();
    ASSERT_GT(proxy.size(), 4096);
    cases.push_back({"a served proxy", "A001C001.MP4", proxy, -1, Verdict::Whole});
    cases.push_back({"a served proxy, no size recorded", "A001C001.MP4", proxy, 0, Verdict::Whole});
    cases.push_back({"a QuickTime file named MOV", "A001C001.MOV", proxy, -1, Verdict::Whole});
    Expect(cases);
}

TEST(ClipBytesTest, RefusesWhatIsNotTheServicesFile)
{
    std::vector<Case> cases;
    // One page variant may have no bytes at all; that counts as Empty, not as a page.
    for (const auto& page : MediaVariants::Pages())
        cases.push_back({page.name, "A001C001.MP4", page.bytes, -1, page.bytes.isEmpty() ? Verdict::Empty : Verdict::Page});
    const QByteArray proxy = AnyProxy();
    ASSERT_GT(proxy.size(), 4096);
    QByteArray binary;
    // Makes the same bytes on every run: 7, 158, 53 and so on. As 151 is odd, all 256 values occur
    // before the sequence repeats.
    for (int i = 0; i < 300; ++i)
        binary += static_cast<char>((i * 151 + 7) % 256);
    const QByteArray faststart = Container("faststart MP4");
    const QByteArray fragmented = Container("fragmented MP4");
    ASSERT_FALSE(faststart.isEmpty() || fragmented.isEmpty()) << "ffmpeg made no files";
    // Searches from the middle, so that whole data precedes the cut. The type follows the 4-byte
    // size, hence minus 4 for the start of the box; keeping 20 bytes from there leaves its head
    // and 12 bytes of body.
    const int fragmentAt = fragmented.indexOf("moof", fragmented.size() / 2) - 4;
    // The length is given because the literal contains zero bytes, at which it would otherwise
    // end.
    const QByteArray ftyp = Box("ftyp", QByteArray("isom\0\0\2\0isom", 12));
    // Only the wrong-size case states a size that differs from its bytes. The cut files state
    // their true length, so the boxes alone must give the cut away. The last one keeps 12 bytes of
    // a 16-byte head, which splits the 64-bit size in half.
    const std::vector<Case> more = {
        {"no file", "A001C001.MP4", QByteArray(), 0, Verdict::Missing, true},
        {"not of the recorded size", "A001C001.MP4", proxy.left(proxy.size() / 2), proxy.size(), Verdict::WrongSize},
        {"300 binary bytes named MP4", "A001C001.MP4", binary, -1, Verdict::NotVideo},
        {"300 binary bytes named MXF", "A001C001.MXF", binary, -1, Verdict::NotVideo},
        {"a sign-in page named MXF", "A001C001.MXF", "<html>Sign in</html>", -1, Verdict::Page},
        {"cut 1000 bytes short under a true length", "A001C001.MP4", proxy.left(proxy.size() - 1000), -1,
         Verdict::CutShort},
        {"faststart, cut in its mdat", "A001C001.MP4", faststart.left(faststart.size() - 100), -1, Verdict::CutShort},
        {"fragmented, cut in a moof", "A001C001.MP4", fragmented.left(fragmentAt + 20), -1, Verdict::CutShort},
        {"a 64-bit mdat that runs past the end", "A001C001.MP4", ftyp + LargeBox("mdat", 100000, QByteArray(500, 2)),
         -1, Verdict::CutShort},
        {"a 64-bit mdat whose head is cut", "A001C001.MP4", ftyp + LargeBox("mdat", 0, QByteArray()).left(12), -1,
         Verdict::CutShort},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    Expect(cases);
}

TEST(ClipBytesTest, KeepsWhatTheBytesDoNotShowToBeCut)
{
    const QByteArray fragmented = Container("fragmented MP4");
    ASSERT_FALSE(fragmented.isEmpty()) << "ffmpeg made no files";
    QByteArray binary;
    for (int i = 0; i < 300; ++i)
        binary += static_cast<char>((i * 151 + 7) % 256);
    const QByteArray ftyp = Box("ftyp", QByteArray("isom\0\0\2\0isom", 12));
    const QByteArray mdat = Box("mdat", QByteArray(700, 3));
    // Here the damage lies outside the media, or the structure is merely odd. The index box keeps
    // its head and 4 bytes of body; the free box states 108 bytes and has 50. The tail would read
    // as a box of 0x7FFFFFFF bytes, yet its type is no media box. The binary bytes are those
    // refused under MP4 and MXF, kept here because of the AVI name.
    const std::vector<Case> cases = {
        {"fragmented, cut in its last index box", "A001C001.MP4",
         fragmented.left(LastBoxAt(fragmented) + 12), -1, Verdict::Whole},
        {"a free box that runs past the end", "A001C001.MP4", ftyp + mdat + Box("free", QByteArray(100, 0)).left(50),
         -1, Verdict::Whole},
        {"a tail of eight bytes and more", "A001C001.MP4", ftyp + mdat + QByteArray("\x7F\xFF\xFF\xFFtail and more"),
         -1, Verdict::Whole},
        {"a box of a size no box has", "A001C001.MP4", ftyp + QByteArray::fromHex("00000004") + "mdat" + mdat, -1,
         Verdict::Whole},
        {"no moov at all", "A001C001.MP4", ftyp + mdat, -1, Verdict::Whole},
        {"binary of a container the judge does not know", "A001C001.AVI", binary, -1, Verdict::Whole},
    };
    Expect(cases);
}

} // namespace
