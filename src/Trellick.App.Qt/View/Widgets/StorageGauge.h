#pragma once

#include <string>

#include <QString>

class QLabel;

// The free and the total space of the volume that holds the download directory,
// as both shot panels show it.
class StorageGauge
{
public:
    // "%.02f / %.02f GB" of the free and the total bytes in units of 1000^3;
    // isLow tells whether less than 1.0 of them is free.
    static QString Format(qint64 bytesAvailable, qint64 bytesTotal, bool& isLow);
    // Shows the volume of path (UTF-8) in valueLabel; with a valid volume both
    // labels turn red while space is low and white otherwise. An empty path or
    // an invalid volume shows "-- / -- GB" and keeps the colours.
    static void Show(const std::string& path, QLabel& valueLabel, QLabel& captionLabel);
};
