/*
 * Turns a directory path into a free/total text on one label and a warning colour on two. Show
 * reads the volume's sizes through QStorageInfo and leaves the rounding and the low-space decision
 * to Format.
 */
#include "View/Widgets/StorageGauge.h"

#include <QLabel>
#include <QStorageInfo>

QString StorageGauge::Format(qint64 bytesAvailable, qint64 bytesTotal, bool& isLow)
{
    const float available = static_cast<float>(bytesAvailable) / 1000.0f / 1000.0f / 1000.0f;
    const float total = static_cast<float>(bytesTotal) / 1000.0f / 1000.0f / 1000.0f;
    // Compares the unrounded value: 996,000,000 free bytes print as 1.00 yet count as low.
    isLow = available < 1.0f;
    return QString::asprintf("%.02f / %.02f GB", available, total);
}

void StorageGauge::Show(const std::string& path, QLabel& valueLabel, QLabel& captionLabel)
{
    QString text = "-- / -- GB";
    if (!path.empty())
    {
        const QStorageInfo storage(QString::fromStdString(path));
        if (storage.isValid())
        {
            bool isLow = false;
            // bytesAvailable leaves out space reserved from the current user.
            text = Format(storage.bytesAvailable(), storage.bytesTotal(), isLow);
            const QString style = isLow ? "QLabel { color : red; }" : "QLabel { color : white; }";
            valueLabel.setStyleSheet(style);
            captionLabel.setStyleSheet(style);
        }
    }
    valueLabel.setText(text);
}
