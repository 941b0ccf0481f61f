/*
 * Loads thumbnails on demand and reuses a stored pixmap as long as the file's modification time,
 * its size and the asked width all match.
 */
#include "View/ShotRows/ThumbnailCache.h"

#include <QFileInfo>

#include "View/WidgetUtil.h"

QPixmap ThumbnailCache::Get(const std::string& path, int width)
{
    const QString file = QString::fromStdString(path);
    const QFileInfo info(file);
    if (path.empty() || !info.isFile())
        return QPixmap();
    const auto cached = m_entries.constFind(file);
    if (cached != m_entries.constEnd() && cached->modified == info.lastModified() && cached->size == info.size() &&
        cached->width == width)
        return cached->pixmap;
    const QPixmap pixmap = WidgetUtil::LoadImage(path, width, width);
    // Replaces the path's earlier entry, so a path is kept at one width at a time.
    m_entries.insert(file, {info.lastModified(), info.size(), width, pixmap});
    return pixmap;
}

void ThumbnailCache::Clear()
{
    m_entries.clear();
}
