/*
 * Turns a video URL into a small HTML page on disk and hands that page to the browser. Show drives
 * the sequence: it makes the directory, derives the file path from the clip ID, has the page
 * written and opens it, stopping when the directory or the page cannot be made. Render and the two
 * name functions work from their arguments alone, so the same directory and clip ID lead to the
 * same file.
 */
#include "View/PreviewPage.h"

#include <QDir>
#include <QString>
#include <QUrl>

#include "View/UrlOpener.h"
#include "View/ViewUtil.h"

namespace {

// Counted in bytes of the UTF-8 ID, without the ".html" that MakeFilePath adds, so a full-length
// name has 205 bytes.
constexpr size_t kMaxFileNameLength = 200;

// Compares with plain ASCII ranges, so the answer does not depend on the locale and each byte of a
// non-ASCII character fails.
bool IsSafeFileNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

} // namespace

bool PreviewPage::Render(const std::string& videoUrl, QByteArray& page)
{
    const QUrl url(QString::fromStdString(videoUrl), QUrl::TolerantMode);
    const QString scheme = url.scheme();
    const bool isWeb = scheme == "http" || scheme == "https";
    if (!url.isValid() || !(isWeb || scheme == "file") || (isWeb && url.host().isEmpty()))
        return false;

    // Percent-encoded, with the quote that ends the attribute and the script
    // string encoded too: the text can leave neither. The attribute also gets
    // '&' as an entity; the script, raw text, takes the encoded URL as it is.
    QByteArray encoded = url.toEncoded();
    encoded.replace('\'', "%27");
    const QByteArray inScript = encoded;
    const QByteArray inAttribute = QString::fromLatin1(encoded).toHtmlEscaped().toLatin1();

    page.clear();
    page += "<!DOCTYPE html>\n";
    page += "<html>\n";
    page += "  <head>\n";
    page += "    <meta http-equiv = 'content-type' content = 'text/html; charset=UTF-8'>\n";
    page += "    <script type='text/javascript'> \n";
    page += "      function redirect(){\n";
    page += "        location.href='" + inScript + "?ignoreTraffic=true'\n";
    page += "      }\n";
    page += "    </script> \n";
    page += "  </head>\n";
    page += "  <body bgcolor='#262626'>\n";
    page += "    <div class='Video'>\n";
    page += "      <video id='video' controls autoplay playsinline preload='metadata' style ='width:100%; "
            "height:100vh; text-align:left;'>\n";
    // When a source cannot be loaded, the error event goes to the source element and does not
    // bubble to the video, so the handler sits on this tag.
    page += "        <source src='" + inAttribute + "?ignoreTraffic=true' onerror='redirect()'>\n";
    page += "      </video>\n";
    page += "    </div>\n";
    page += "    <div style='color:#ffffff; text-align:right;'>\n";
    page += "      <div id='Resolution'></div>\n";
    page += "    </div>\n";
    page += "    <script type='text/javascript'>\n";
    page += "      var element = document.getElementById( 'video' ); \n";
    page += "      var intervalId = setInterval( function () {\n";
    page += "        if ( element.readyState >= HTMLMediaElement.HAVE_METADATA ) {\n";
    page += "          var width = element.videoWidth;\n";
    page += "          var height = element.videoHeight;\n";
    page += "\n";
    page += "          clearInterval( intervalId );\n";
    page += "          document.getElementById('Resolution').innerHTML = width + ' X ' + height;\n";
    page += "        }\n";
    page += "      }, 500 );\n";
    page += "      element.load();\n";
    page += "    </script>\n";
    page += "  </body>\n";
    page += "</html>\n";
    return true;
}

std::string PreviewPage::MakeFileName(const std::string& globalClipId)
{
    std::string name = globalClipId.substr(0, kMaxFileNameLength);
    bool leadingDots = true;
    for (char& c : name)
    {
        // Stays true while each character so far was a dot: "..a.b" becomes "__a.b".
        leadingDots = leadingDots && c == '.';
        if (leadingDots || !IsSafeFileNameCharacter(c))
            c = '_';
    }
    // An empty ID would otherwise give the bare name ".html".
    return name.empty() ? "_" : name;
}

std::string PreviewPage::MakeFilePath(const std::string& tempDirectory, const std::string& globalClipId)
{
    const QString name = QString::fromStdString(MakeFileName(globalClipId) + ".html");
    return QDir(QString::fromStdString(tempDirectory)).filePath(name).toStdString();
}

bool PreviewPage::Show(const std::string& tempDirectory, const std::string& globalClipId, const std::string& videoUrl)
{
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(QString::fromStdString(tempDirectory)))
        return false;
    const std::string path = MakeFilePath(tempDirectory, globalClipId);
    if (!ViewUtil::CreatePreviewHtmlFile(path, videoUrl))
        return false;
    UrlOpener::Open(QUrl::fromLocalFile(QString::fromStdString(path)));
    return true;
}
