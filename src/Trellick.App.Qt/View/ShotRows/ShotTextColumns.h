#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"

// The 31 columns that both shot lists show, in the same order, from the upload
// date to the memo: their texts and their column sort. A blank last row
// (ShotID -999) shows no texts, not even the flag and device columns.
class ShotTextColumns
{
public:
    enum Column
    {
        Updated = 0,
        CreateDate,
        Media,
        Author,
        Device,
        ShotMark,
        Duration,
        StartTC,
        FrameRate,
        DropFrame,
        AspectRatio,
        UserClipName,
        StreamURL,
        Video,
        ClipName,
        GlobalClipID,
        Creator,
        Shooter,
        Place,
        Latitude,
        Longitude,
        Altitude,
        ProgramName,
        SceneNum,
        TakeNum,
        Reporter,
        Purpose,
        Target,
        ProxyFormat,
        ProxyBitRate,
        Memo,
        Count,
    };
    static constexpr int64_t kDummyShotID = -999;

    // The column's header key, such as "ShotListColumn.Updated"; column must lie in the table.
    static const char* HeaderKey(Column column);
    // The arrow that a sorted column's header shows after its text (" ▲" or
    // " ▼" in English); empty for an order that is neither.
    static QString SortArrow(Trellick::ShotSortOrder order);
    // The text of the column; empty for a column outside the table.
    static QString Text(const Trellick::ShotInfo& shot, Column column);
    // Sorts by the column's key: the shown text, compared bytewise as UTF-8,
    // except the scene and take numbers, which compare as numbers.
    static void Sort(std::vector<Trellick::ShotInfo>& shots, Column column, Trellick::ShotSortOrder order);
    static void Sort(std::vector<std::shared_ptr<Trellick::ShotInfo>>& shots, Column column,
                     Trellick::ShotSortOrder order);
    // "%d" of the rate for a scale of 1, else "%.2f" of rate / scale in single
    // precision; "p" appended for progressive scanning; empty for a scale below 1.
    static QString MakeFrameRateString(int rate, int scale, int scanningMethod);
};
