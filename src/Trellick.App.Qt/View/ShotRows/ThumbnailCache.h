#pragma once

#include <string>

#include <QDateTime>
#include <QHash>
#include <QPixmap>
#include <QString>

// The thumbnails of a shot list, each read from its file and scaled once and
// handed out again while the file stays the same: the view keeps the drawn
// form per pixmap, so a new pixmap for every paint would fill the pixmap cache.
class ThumbnailCache
{
public:
    // The image file (UTF-8 path) scaled to the width; a null pixmap when the
    // path is empty or names no readable file.
    QPixmap Get(const std::string& path, int width);
    void Clear();

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size;
        int width;
        QPixmap pixmap;
    };

    QHash<QString, Entry> m_entries;
};
