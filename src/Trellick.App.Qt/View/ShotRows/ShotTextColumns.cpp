/*
 * Turns a shot record into the cell texts of the shared columns and sorts shot lists by them. Text
 * and Sort both read a column through Bytes, so a list is ordered by what it shows; the scene and
 * take numbers bypass it when sorting. Bytes formats the special columns in its switch and finds
 * the plain metadata texts in a table of member pointers. A new column therefore needs its enum
 * value, a header key at the same position, and either a table row or a case.
 */
#include "View/ShotRows/ShotTextColumns.h"

#include <string>

#include <QCoreApplication>

#include "View/ShotRows/ShotKeySort.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotMetadata;
using Column = ShotTextColumns::Column;

// Indexed directly by the Column value, so the keys must stand in the enum's order. The array is
// sized by Count, not by its entries: a forgotten key would compile and leave a null pointer at
// the end.
const char* const kHeaderKeys[ShotTextColumns::Count] = {
    "ShotListColumn.Updated",      "ShotListColumn.CreateDate",   "ShotListColumn.Media",
    "ShotListColumn.Author",       "ShotListColumn.Device",       "ShotListColumn.ShotMark",
    "ShotListColumn.Duration",     "ShotListColumn.StartTC",      "ShotListColumn.FrameRate",
    "ShotListColumn.DropFrame",    "ShotListColumn.AspectRatio",  "ShotListColumn.UserClipName",
    "ShotListColumn.StreamURL",    "ShotListColumn.Video",        "ShotListColumn.ClipName",
    "ShotListColumn.GlobalClipID", "ShotListColumn.Creator",      "ShotListColumn.Shooter",
    "ShotListColumn.Place",        "ShotListColumn.Latitude",     "ShotListColumn.Longitude",
    "ShotListColumn.Altitude",     "ShotListColumn.ProgramName",  "ShotListColumn.SceneNum",
    "ShotListColumn.TakeNum",      "ShotListColumn.Reporter",     "ShotListColumn.Purpose",
    "ShotListColumn.Target",       "ShotListColumn.ProxyFormat",  "ShotListColumn.ProxyBitRate",
    "ShotListColumn.Memo",
};

// The columns that show one metadata text as it is.
const struct
{
    // Each row names its column, so these rows, unlike the header keys, may stand in any order.
    Column column;
    std::string ShotMetadata::*field;
} kMetadataTexts[] = {
    {ShotTextColumns::CreateDate, &ShotMetadata::CreateDate},
    {ShotTextColumns::Media, &ShotMetadata::Media},
    {ShotTextColumns::Author, &ShotMetadata::Author},
    {ShotTextColumns::Duration, &ShotMetadata::Duration},
    {ShotTextColumns::StartTC, &ShotMetadata::StartTC},
    {ShotTextColumns::AspectRatio, &ShotMetadata::AspectRatio},
    {ShotTextColumns::UserClipName, &ShotMetadata::UserClipName},
    {ShotTextColumns::StreamURL, &ShotMetadata::StreamURL},
    {ShotTextColumns::Video, &ShotMetadata::Video},
    {ShotTextColumns::ClipName, &ShotMetadata::ClipName},
    {ShotTextColumns::Creator, &ShotMetadata::Creator},
    {ShotTextColumns::Shooter, &ShotMetadata::Shooter},
    {ShotTextColumns::Place, &ShotMetadata::Place},
    {ShotTextColumns::Latitude, &ShotMetadata::Latitude},
    {ShotTextColumns::Longitude, &ShotMetadata::Longitude},
    {ShotTextColumns::Altitude, &ShotMetadata::Altitude},
    {ShotTextColumns::ProgramName, &ShotMetadata::ProgramName},
    {ShotTextColumns::Reporter, &ShotMetadata::Reporter},
    {ShotTextColumns::Purpose, &ShotMetadata::Purpose},
    {ShotTextColumns::Target, &ShotMetadata::Target},
    {ShotTextColumns::ProxyFormat, &ShotMetadata::ProxyFormat},
    {ShotTextColumns::ProxyBitRate, &ShotMetadata::ProxyBitRate},
    {ShotTextColumns::Memo, &ShotMetadata::Memo},
};

std::string FlagText(bool flag)
{
    return flag ? "true" : "false";
}

// A 0 counts as no number: scene 0 gives an empty cell, scene 12 gives "12".
std::string NumberOrEmpty(uint32_t number)
{
    return number == 0 ? std::string() : std::to_string(number);
}

// The column's text as UTF-8 bytes.
std::string Bytes(const ShotInfo& shot, Column column)
{
    const ShotMetadata& metadata = shot.Metadata;
    switch (column)
    {
    case ShotTextColumns::Updated:
        return shot.Updated;
    case ShotTextColumns::GlobalClipID:
        return shot.GlobalClipID;
    case ShotTextColumns::Device:
        // The separators stay when the parts are empty, so a record without device data gives
        // "__".
        return metadata.DeviceManufacturer + "_" + metadata.DeviceModelName + "_" + metadata.DeviceSerialNumber;
    case ShotTextColumns::ShotMark:
        return FlagText(metadata.ShotMark);
    case ShotTextColumns::DropFrame:
        return FlagText(metadata.DropFrame);
    case ShotTextColumns::FrameRate:
        // This column also sorts as text: "119.88" comes before "23.98", because '1' is less than
        // '2'.
        return ShotTextColumns::MakeFrameRateString(metadata.FrameRateVal, metadata.FrameRateScale,
                                                    metadata.ScanningMethod)
            .toStdString();
    case ShotTextColumns::SceneNum:
        return NumberOrEmpty(metadata.SceneNum);
    case ShotTextColumns::TakeNum:
        return NumberOrEmpty(metadata.TakeNum);
    default:
        for (const auto& text : kMetadataTexts)
        {
            if (text.column == column)
                return metadata.*text.field;
        }
        // Reached by a column that has neither a case nor a table row, such as Count.
        return std::string();
    }
}

} // namespace

const char* ShotTextColumns::HeaderKey(Column column)
{
    return kHeaderKeys[column];
}

QString ShotTextColumns::SortArrow(Trellick::ShotSortOrder order)
{
    // Both lists take the arrows from the status monitor's texts.
    if (order == Trellick::ShotSortOrder::Ascending)
        return QCoreApplication::translate("StatusMonitorPanel", "ShotListColumn.Ascending");
    if (order == Trellick::ShotSortOrder::Descending)
        return QCoreApplication::translate("StatusMonitorPanel", "ShotListColumn.Descending");
    return QString();
}

QString ShotTextColumns::Text(const ShotInfo& shot, Column column)
{
    // Must come before Bytes: the blank record would otherwise show "__" for the device and
    // "false" for the two flags.
    if (shot.ShotID == kDummyShotID)
        return QString();
    return QString::fromStdString(Bytes(shot, column));
}

namespace {

// Written once for lists of records and lists of shared pointers; the key functions receive a
// ShotInfo in both cases.
template <class Element>
void SortByText(std::vector<Element>& shots, Column column, Trellick::ShotSortOrder order)
{
    // As texts, take 10 would come before take 9. Here the raw numbers are compared, so a 0 that
    // shows as an empty cell still sorts as 0. A column outside the table matches no branch and
    // leaves the order as it was.
    if (column == ShotTextColumns::SceneNum)
        SortShotsByKey(shots, order, [](const ShotInfo& shot) { return shot.Metadata.SceneNum; });
    else if (column == ShotTextColumns::TakeNum)
        SortShotsByKey(shots, order, [](const ShotInfo& shot) { return shot.Metadata.TakeNum; });
    else if (column >= ShotTextColumns::Updated && column < ShotTextColumns::Count)
        SortShotsByKey(shots, order, [column](const ShotInfo& shot) { return Bytes(shot, column); });
}

} // namespace

void ShotTextColumns::Sort(std::vector<ShotInfo>& shots, Column column, Trellick::ShotSortOrder order)
{
    SortByText(shots, column, order);
}

void ShotTextColumns::Sort(std::vector<std::shared_ptr<ShotInfo>>& shots, Column column, Trellick::ShotSortOrder order)
{
    SortByText(shots, column, order);
}

QString ShotTextColumns::MakeFrameRateString(int rate, int scale, int scanningMethod)
{
    // Keeps the division below from a zero scale, which a record without a frame rate may carry.
    if (scale <= 0)
        return QString();
    // 25 over 1 gives "25", 30000 over 1001 gives "29.97".
    QString text = scale == 1 ? QString::asprintf("%d", rate)
                              : QString::asprintf("%.2f", static_cast<double>(static_cast<float>(rate) /
                                                                               static_cast<float>(scale)));
    // Each value but 0 adds the letter, so 30000, 1001 and 1 give "29.97p".
    if (scanningMethod != 0)
        text += 'p';
    return text;
}
