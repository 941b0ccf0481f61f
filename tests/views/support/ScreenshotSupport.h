#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <vector>

#include <QDir>
#include <QImage>
#include <QString>

#include "Record/ShotInfo.h"
#include "ShotDataSet.h"

// What the screenshot tests are given: the simulated service's data set
// (VIEWS_DATASET_DIR) read into status-list rows, and the folder that keeps
// the images for the CI (VIEWS_ARTIFACT_DIR).
struct ScreenshotInput
{
    QString dataSet;
    QString artifacts;
    std::vector<Trellick::ShotInfo> shots;

    ::testing::AssertionResult Load()
    {
        dataSet = qEnvironmentVariable("VIEWS_DATASET_DIR");
        artifacts = qEnvironmentVariable("VIEWS_ARTIFACT_DIR");
        if (dataSet.isEmpty() || artifacts.isEmpty())
            return ::testing::AssertionFailure() << "VIEWS_DATASET_DIR and VIEWS_ARTIFACT_DIR are needed";
        QString error;
        if (!ShotDataSet::Load(dataSet, shots, error))
            return ::testing::AssertionFailure() << error.toStdString();
        return ::testing::AssertionSuccess();
    }

    // Keeps the image in the artifact folder under the name.
    ::testing::AssertionResult Save(const QImage& image, const QString& name) const
    {
        const QString file = QDir(artifacts).filePath(name);
        if (!QDir().mkpath(artifacts) || !image.save(file))
            return ::testing::AssertionFailure() << "cannot write " << file.toStdString();
        std::cout << "screenshot: " << file.toStdString() << " (" << image.width() << " x " << image.height()
                  << ")\n";
        return ::testing::AssertionSuccess();
    }
};

inline int DistinctColours(const QImage& image, const QRect& area)
{
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}
