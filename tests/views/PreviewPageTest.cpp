/*
 * Checks the HTML page that plays a clip, from rendering a URL into it, through its file name and
 * the writing, to handing it to the URL opener, and also how folders are opened. Pages are
 * compared with a stored reference or taken apart around the places where the URL stands. A
 * UrlRecorder collects what would be opened and has to exist before the call under test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "UrlRecorder.h"
#include "View/PreviewPage.h"
#include "View/ViewUtil.h"

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text between a marker and the query appended after the URL.
QByteArray Between(const QByteArray& page, const QByteArray& marker)
{
    const int start = page.indexOf(marker);
    if (start < 0)
        return QByteArray();
    // The search starts at the marker, because the page holds the URL twice and each copy is
    // followed by this query. With the marker at 10, 13 bytes long, and the query at 40, the
    // result is the 17 bytes from 23.
    const int end = page.indexOf("?ignoreTraffic=true'", start);
    return page.mid(start + marker.size(), end - start - marker.size());
}

TEST(PreviewPageTest, OrdinaryUrlsGiveTheStandardPage)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("page.html").toStdString();
    ASSERT_TRUE(ViewUtil::CreatePreviewHtmlFile(path, "http://127.0.0.1:8088/ftproot/1001/A001C001/A001C001.MP4"));
    const QByteArray page = ReadFile(QString::fromStdString(path));
    EXPECT_EQ(page, ReadFile(VIEW_TEST_DATA_DIR "/preview-page.html"));
    // Also catches the case where both files could not be read, since two empty arrays would
    // compare as equal.
    EXPECT_EQ(page.count('\n'), 34);

    // Written to the same path, so the earlier page has to be replaced and not added to.
    ASSERT_TRUE(ViewUtil::CreatePreviewHtmlFile(path, "file:///a/b.mp4"));
    const QList<QByteArray> lines = ReadFile(QString::fromStdString(path)).split('\n');
    // The index counts from zero, so this is the fourteenth line. The script further up holds the
    // same URL for its redirect.
    EXPECT_EQ(lines[13], "        <source src='file:///a/b.mp4?ignoreTraffic=true' onerror='redirect()'>");
    EXPECT_EQ(lines[6], "        location.href='file:///a/b.mp4?ignoreTraffic=true'");
}

// A URL from the service can neither leave the attribute or the script string
// nor name a scheme that runs code.
TEST(PreviewPageTest, HostileUrls)
{
    // Refused are schemes other than those for web and local files, an http URL without a host, an
    // empty string and plain words.
    const char* const refused[] = {
        "javascript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "vbscript:msgbox",
        "http:///no-host",
        "",
        "not a url at all",
    };
    for (const char* url : refused)
    {
        QByteArray page;
        EXPECT_FALSE(PreviewPage::Render(url, page)) << url;
        // On a refusal the output stays empty, so there is no half-made page to write.
        EXPECT_TRUE(page.isEmpty()) << url;
    }

    const char* const escaped[] = {
        "http://h/v.mp4' onerror='alert(1)",
        "http://h/v.mp4\"><script>alert(1)</script>",
        "https://h/a.mp4?x=1&y=2'</script><script>alert(2)//",
        "http://h/a\\'b\n.mp4",
    };
    for (const char* url : escaped)
    {
        QByteArray page;
        ASSERT_TRUE(PreviewPage::Render(url, page)) << url;
        // As many line breaks as in the standard page, so the one inside the last URL did not get
        // through.
        EXPECT_EQ(page.count('\n'), 34) << url;
        // Both are the page's own; a third would have come from the URL.
        EXPECT_EQ(page.count("<script"), 2) << url;
        for (const QByteArray& value : {Between(page, "<source src='"), Between(page, "location.href='")})
        {
            ASSERT_FALSE(value.isEmpty()) << url;
            for (char c : {'\'', '"', '<', '>', '\\', '\n', ' '})
                EXPECT_EQ(value.indexOf(c), -1) << url << " holds " << c << " in " << value.constData();
        }
    }
    QByteArray page;
    ASSERT_TRUE(PreviewPage::Render("https://h/a.mp4?x=1&y=2", page));
    // The attribute needs the ampersand as an entity. The script below keeps it plain, because
    // entities are not decoded inside a script.
    EXPECT_EQ(Between(page, "<source src='"), "https://h/a.mp4?x=1&amp;y=2");
    EXPECT_EQ(Between(page, "location.href='"), "https://h/a.mp4?x=1&y=2");
}

TEST(PreviewPageTest, UnwritablePlaceCreatesNothing)
{
    // The folder is not created here, unlike in PreviewPage::Show(), which makes a missing one.
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing/page.html");
    EXPECT_FALSE(ViewUtil::CreatePreviewHtmlFile(missing.toStdString(), "http://h/v.mp4"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing")));
}

TEST(PreviewPageTest, FileNameIsOneSafeComponent)
{
    // Letters, digits, dots, hyphens and underscores stay, and each other byte becomes an
    // underscore, so the two bytes of the accented letter give two. Dots at the start are replaced
    // as well: in "../../etc/passwd" the first pair changes and the second stays. An empty id
    // gives one underscore, and names are cut at 200 characters.
    const struct
    {
        std::string clipId;
        std::string name;
    } cases[] = {
        {"2F948CA9EE86268F9BA84A6AD3F3F61FE15A1914BDD746C36424F7D34D14F790",
         "2F948CA9EE86268F9BA84A6AD3F3F61FE15A1914BDD746C36424F7D34D14F790"},
        {"../../etc/passwd", "___.._etc_passwd"},
        {"..", "__"},
        {"", "_"},
        {"a b/c\\d:e", "a_b_c_d_e"},
        {"clip.v2-final_1", "clip.v2-final_1"},
        {"caf\xc3\xa9", "caf__"},
        {std::string(300, 'x'), std::string(200, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewPage::MakeFileName(c.clipId), c.name) << c.clipId;
    EXPECT_EQ(PreviewPage::MakeFilePath("/data/temp/", "../x"), "/data/temp/___x.html");
}

// The page lands inside the temporary directory (made when missing) and its
// local-file URL goes to the URL opener.
TEST(PreviewPageTest, ShowWritesInsideTheTemporaryDirectoryAndOpens)
{
    QTemporaryDir root;
    const std::string temp = root.filePath("data/temp/").toStdString();
    UrlRecorder urls;
    ASSERT_TRUE(PreviewPage::Show(temp, "../../evil", "http://h/v.mp4"));
    ASSERT_EQ(urls.m_urls.size(), 1u);
    const QFileInfo page(urls.m_urls[0].toLocalFile());
    EXPECT_TRUE(page.exists());
    EXPECT_EQ(page.absolutePath(), QDir(QString::fromStdString(temp)).absolutePath());
    EXPECT_EQ(page.fileName(), "___.._evil.html");

    // A refused URL must stop before both steps: the count stays at one, and no file is left
    // behind.
    EXPECT_FALSE(PreviewPage::Show(temp, "clip", "javascript:alert(1)"));
    EXPECT_EQ(urls.m_urls.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(temp) + "clip.html"));
}

TEST(ViewUtilTest, OpenDirectoryUsesTheWholePath)
{
    QTemporaryDir root;
    // In a URL, # would start the fragment, ? the query and % an escape, so this path survives
    // only if it is converted as a local path.
    const QString folder = root.filePath("Seán O'Connor #1 ?50% off");
    ASSERT_TRUE(QDir().mkpath(folder));
    UrlRecorder urls;
    EXPECT_TRUE(ViewUtil::OpenDirectory(folder.toStdString()));
    EXPECT_TRUE(ViewUtil::OpenDirectory("/tmp"));
    EXPECT_FALSE(ViewUtil::OpenDirectory(root.filePath("missing").toStdString()));
    EXPECT_FALSE(ViewUtil::OpenDirectory(""));
    // The missing folder and the empty path return false and open nothing, which leaves two URLs
    // from four calls.
    ASSERT_EQ(urls.m_urls.size(), 2u);
    EXPECT_EQ(urls.m_urls[0].toLocalFile(), folder);
    EXPECT_TRUE(urls.m_urls[0].fragment().isEmpty());
    EXPECT_FALSE(urls.m_urls[0].hasQuery());
    EXPECT_EQ(urls.m_urls[1].toString(), "file:///tmp");
}

} // namespace
