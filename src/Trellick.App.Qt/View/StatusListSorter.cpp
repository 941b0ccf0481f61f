/*
 * Puts a list of shots in order by one column, in place. Sort turns the column into a key
 * function, and SortBy does the work with it: it computes one key per shot, sorts the keys
 * together with the shots' old positions, then moves the shots into a new vector in that order.
 * Shots whose keys are equal end up in an unspecified order, since std::sort is not stable.
 */
#include "View/StatusListSorter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

using Trellick::ShotInfo;

// Sorts by precomputed keys; std::string compares its bytes as unsigned values.
template <class KeyOf>
void SortBy(std::vector<ShotInfo>& shots, Trellick::ShotSortOrder order, KeyOf keyOf)
{
    using Key = decltype(keyOf(shots.front()));
    // Each key is computed once here instead of at every comparison, which matters for keys that
    // build strings. The index remembers which shot the key came from.
    std::vector<std::pair<Key, size_t>> keyed;
    keyed.reserve(shots.size());
    for (size_t i = 0; i < shots.size(); ++i)
        keyed.emplace_back(keyOf(shots[i]), i);
    // Only the keys are compared, with a strict < or > as std::sort requires; the index takes no
    // part.
    if (order == Trellick::ShotSortOrder::Ascending)
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<ShotInfo> sorted;
    sorted.reserve(shots.size());
    // Keys 30, 10, 20 in ascending order give the indexes 1, 2, 0, and the shots are taken from
    // those places. Each index occurs once, so no shot is read again after it was moved from.
    for (const auto& entry : keyed)
        sorted.push_back(std::move(shots[entry.second]));
    shots = std::move(sorted);
}

bool IsDownloaded(const ShotInfo& shot)
{
    return shot.Status == Trellick::ShotStatus::Downloaded;
}

// A progress that is not a number compares as "not known yet": a comparison
// with NaN would break the strict order that the sort needs.
float ProgressKey(const ShotInfo& shot)
{
    // Tested first, so a downloaded shot counts as 0 whatever its Progress holds. In ascending
    // order a NaN progress (-1) comes before a downloaded shot (0), and that before one at 0.4.
    if (IsDownloaded(shot))
        return 0.0f;
    return std::isnan(shot.Progress) ? -1.0f : shot.Progress;
}

std::string FlagText(bool flag)
{
    // Ascending order puts false before true, because 'f' is the lower byte.
    return flag ? "true" : "false";
}

} // namespace

void StatusListSorter::Sort(std::vector<ShotInfo>& shots, ShotListModel::ColumnType column,
                            Trellick::ShotSortOrder order)
{
    if (shots.empty())
        return;
    using Model = ShotListModel;
    // Sorts by a std::string member of ShotMetadata, chosen by a pointer to member. Such columns
    // compare as text even when they hold digits: "10" comes before "9" in ascending order.
    const auto text = [&shots, order](std::string Trellick::ShotMetadata::*field) {
        SortBy(shots, order, [field](const ShotInfo& shot) { return shot.Metadata.*field; });
    };
    switch (column)
    {
    case Model::Status:
        SortBy(shots, order, [](const ShotInfo& shot) { return static_cast<int32_t>(shot.Status); });
        break;
    case Model::Progress:
        SortBy(shots, order, ProgressKey);
        break;
    case Model::DownloadSpeed:
        // A downloaded shot sorts with speed 0, whatever speed is still stored in it.
        SortBy(shots, order, [](const ShotInfo& shot) { return IsDownloaded(shot) ? 0 : shot.DownloadSpeed; });
        break;
    case Model::LeftTime:
        SortBy(shots, order, [](const ShotInfo& shot) { return shot.RemainingTime; });
        break;
    case Model::Updated:
        SortBy(shots, order, [](const ShotInfo& shot) { return shot.Updated; });
        break;
    case Model::CreateDate:
        text(&Trellick::ShotMetadata::CreateDate);
        break;
    case Model::Media:
        text(&Trellick::ShotMetadata::Media);
        break;
    case Model::Author:
        text(&Trellick::ShotMetadata::Author);
        break;
    case Model::Device:
        SortBy(shots, order, [](const ShotInfo& shot) {
            const Trellick::ShotMetadata& metadata = shot.Metadata;
            // The three parts are compared as one string, underscores included, so a later part
            // decides only where all the text before it is equal.
            return metadata.DeviceManufacturer + "_" + metadata.DeviceModelName + "_" + metadata.DeviceSerialNumber;
        });
        break;
    case Model::ShotMark:
        SortBy(shots, order, [](const ShotInfo& shot) { return FlagText(shot.Metadata.ShotMark); });
        break;
    case Model::Duration:
        text(&Trellick::ShotMetadata::Duration);
        break;
    case Model::StartTC:
        text(&Trellick::ShotMetadata::StartTC);
        break;
    case Model::FrameRate:
        SortBy(shots, order, [](const ShotInfo& shot) {
            const Trellick::ShotMetadata& metadata = shot.Metadata;
            // The key is the formatted text, so rates are compared as strings and not as numbers.
            return Model::MakeFrameRateString(metadata.FrameRateVal, metadata.FrameRateScale, metadata.ScanningMethod)
                .toStdString();
        });
        break;
    case Model::DropFrame:
        SortBy(shots, order, [](const ShotInfo& shot) { return FlagText(shot.Metadata.DropFrame); });
        break;
    case Model::AspectRatio:
        text(&Trellick::ShotMetadata::AspectRatio);
        break;
    case Model::UserClipName:
        text(&Trellick::ShotMetadata::UserClipName);
        break;
    case Model::StreamURL:
        text(&Trellick::ShotMetadata::StreamURL);
        break;
    case Model::Video:
        text(&Trellick::ShotMetadata::Video);
        break;
    case Model::ClipName:
        text(&Trellick::ShotMetadata::ClipName);
        break;
    case Model::GlobalClipID:
        // GlobalClipID sits in ShotInfo itself, so the text helper, which takes members of
        // ShotMetadata, does not fit.
        SortBy(shots, order, [](const ShotInfo& shot) { return shot.GlobalClipID; });
        break;
    case Model::Creator:
        text(&Trellick::ShotMetadata::Creator);
        break;
    case Model::Shooter:
        text(&Trellick::ShotMetadata::Shooter);
        break;
    case Model::Place:
        text(&Trellick::ShotMetadata::Place);
        break;
    case Model::Latitude:
        text(&Trellick::ShotMetadata::Latitude);
        break;
    case Model::Longitude:
        text(&Trellick::ShotMetadata::Longitude);
        break;
    case Model::Altitude:
        text(&Trellick::ShotMetadata::Altitude);
        break;
    case Model::ProgramName:
        text(&Trellick::ShotMetadata::ProgramName);
        break;
    case Model::SceneNum:
        SortBy(shots, order, [](const ShotInfo& shot) { return shot.Metadata.SceneNum; });
        break;
    case Model::TakeNum:
        SortBy(shots, order, [](const ShotInfo& shot) { return shot.Metadata.TakeNum; });
        break;
    case Model::Reporter:
        text(&Trellick::ShotMetadata::Reporter);
        break;
    case Model::Purpose:
        text(&Trellick::ShotMetadata::Purpose);
        break;
    case Model::Target:
        text(&Trellick::ShotMetadata::Target);
        break;
    case Model::ProxyFormat:
        text(&Trellick::ShotMetadata::ProxyFormat);
        break;
    case Model::ProxyBitRate:
        text(&Trellick::ShotMetadata::ProxyBitRate);
        break;
    case Model::Memo:
        text(&Trellick::ShotMetadata::Memo);
        break;
    // A column without a case above leaves the list in the order it came in.
    default:
        break;
    }
}
