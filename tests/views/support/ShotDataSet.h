#pragma once

#include <vector>

#include <QString>

#include "Record/ShotInfo.h"

// Rows of the status list made from a data set of the simulated service
// (tools/zephrant-sim, dataset.json), filled the way the controller fills them
// for the service's shot list, newest upload first. A mix of statuses and live
// download figures makes the rows look like a working day.
class ShotDataSet
{
public:
    // False, with the reason, when the data set cannot be read.
    static bool Load(const QString& folder, std::vector<Trellick::ShotInfo>& shots, QString& error);
};
