/*
 * Joins paths, turns foreign text into usable file names and tests whether a path lies under a
 * root. The joining and naming functions work on bytes alone, while the containment test asks the
 * file system to resolve links on both sides before it compares.
 */
#include "Path.h"

#include <QDir>
#include <QFileInfo>

namespace util {

namespace {

// The absolute, cleaned form of path with the links of its existing part resolved.
QString Resolved(const std::string& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    QString existing = absolute;
    // canonicalFilePath gives an empty string for a path that does not exist, so the walk goes up
    // to the nearest existing parent, at the latest "/".
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/"))
        existing = QFileInfo(existing).path();
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return absolute;
    // Puts the part that does not exist yet back behind the resolved parent: with "/a/link"
    // leading to "/b", "/a/link/new" becomes "/b/new".
    return QDir::cleanPath(canonical + absolute.mid(existing.size()));
}

} // namespace

std::string Path::combine(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        return a.substr(0, a.size() - 1) + b;
    if (!aSlash && !bSlash)
        return a + "/" + b;
    return a + b;
}

std::string Path::toFolderName(const std::string& name)
{
    std::string result;
    result.reserve(name.size());
    for (const char c : name)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The dots of "../a" are dropped as leading ones and the slash becomes "_", which gives
        // "_a".
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            result += '_';
        else if (c == '.' && !result.empty() && result.back() == '.')
            continue;
        else if ((c == '.' || c == ' ') && result.empty())
            continue;
        else
            result += c;
    }
    if (result.size() > kMaxNameBytes)
    {
        // result[end] is the first byte to be dropped; while it continues a character, the cut
        // moves back to where that character starts.
        std::size_t end = kMaxNameBytes;
        // A continuation byte (10xxxxxx) belongs to the character begun before it.
        while (end > 0 && (static_cast<unsigned char>(result[end]) & 0xC0) == 0x80)
            --end;
        result.resize(end);
    }
    // Done after the cut, which can leave a blank at the end.
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}

bool Path::isInside(const std::string& root, const std::string& path)
{
    const QString resolvedRoot = Resolved(root);
    const QString resolvedPath = Resolved(path);
    if (resolvedPath == resolvedRoot)
        return true;
    // The closing slash keeps "/a/bc" from counting as inside "/a/b". The root "/" already ends
    // with one.
    return resolvedPath.startsWith(resolvedRoot.endsWith('/') ? resolvedRoot : resolvedRoot + '/');
}

} // namespace util
