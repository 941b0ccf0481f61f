/*
 * Turns the given path and the protected ones into the same resolved form and compares them as
 * text, so a link or a ".." cannot hide a match. The first rule that applies sets the reason, and
 * an empty reason is the approval.
 */
#include "Controller/Files/DataRemovalGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Trellick {

namespace {

// The absolute path with links resolved where it exists, cleaned otherwise.
QString Resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist.
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

// inner is outer or lies below it.
bool Contains(const QString& outer, const QString& inner)
{
    if (inner == outer)
        return true;
    // The closing slash keeps siblings apart: "/data/app" does not contain "/data/app2".
    const QString prefix = outer.endsWith('/') ? outer : outer + '/';
    return inner.startsWith(prefix);
}

} // namespace

bool DataRemovalGuard::IsRemovable(const std::string& path, const std::vector<std::string>& keptDirectories,
                                   std::string& reason)
{
    reason.clear();
    const QString text = QString::fromStdString(path);
    if (text.isEmpty())
        reason = "empty path";
    else if (QDir::isRelativePath(text))
        reason = "not an absolute path";
    else
    {
        const QString target = Resolved(text);
        if (target == Resolved(QDir::rootPath()))
            reason = "the filesystem root";
        else if (target == Resolved(QDir::homePath()))
            reason = "the home directory";
        else
        {
            for (const std::string& kept : keptDirectories)
            {
                // Only a target at or above a kept directory is refused: with "/data" kept,
                // "/data/shots" may go. An empty entry is skipped, as it would resolve to the
                // working directory.
                if (!kept.empty() && Contains(target, Resolved(QString::fromStdString(kept))))
                {
                    reason = "it holds the data or application directory";
                    break;
                }
            }
        }
    }
    return reason.empty();
}

std::string DataRemovalGuard::ApplicationDirectory()
{
    return QCoreApplication::applicationDirPath().toStdString();
}

} // namespace Trellick
