/*
 * Turns the dataset.json of a folder into ShotInfo rows, newest upload first. Load parses the
 * file, sorts the entries and hands each to MakeShot with its place in that order. MakeShot
 * describes the shot by its first clip, and SetState derives the download state from the place,
 * without random values. Absent JSON members do not fail the load; they become empty strings,
 * zeros or false.
 */
#include "ShotDataSet.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

// A value that is not a JSON string gives an empty text, which is why numbers such as the frame
// count go through toInt instead.
std::string Text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

// A day's mix: most shots done or not requested, some moving.
void SetState(ShotInfo& shot, int index)
{
    static const ShotStatus kStates[] = {ShotStatus::Downloaded, ShotStatus::None,     ShotStatus::Downloading,
                                         ShotStatus::Downloaded, ShotStatus::Requested, ShotStatus::None,
                                         ShotStatus::Downloading, ShotStatus::Suspended, ShotStatus::Downloaded,
                                         ShotStatus::Error};
    // The mix repeats after ten rows: index 13 gets entry 3, Downloaded.
    shot.Status = kStates[index % 10];
    shot.DownloadedClips = shot.Status == ShotStatus::Downloaded ? shot.TotalClips : 0;
    shot.Progress = -1.0f;
    if (shot.Status == ShotStatus::Downloading)
    {
        // Progress runs from 0 to 0.99. Index 2 gives 74 % 100, so 0.74; of 5 clips, 3.7 is cut to
        // 3 downloaded. Its speed is 2515838 and its remaining time 136.
        shot.Progress = static_cast<float>((index * 37) % 100) / 100.0f;
        shot.DownloadedClips = static_cast<int32_t>(shot.Progress * static_cast<float>(shot.TotalClips));
        shot.DownloadSpeed = 2500000 + (index * 7919) % 4000000;
        shot.RemainingTime = 30 + (index * 53) % 900;
    }
}

ShotInfo MakeShot(const QString& folder, const QJsonObject& entry, int index)
{
    const QJsonArray clips = entry["clips"].toArray();
    // For a shot without clips, first() gives an undefined value, so the clip's fields come out
    // empty and TotalClips is 0.
    const QJsonObject clip = clips.first().toObject();
    const QJsonObject meta = clip["meta"].toObject();

    ShotInfo shot{};
    // Number 1005 gets ID 5, so the two never coincide.
    shot.ShotID = entry["number"].toInt() - 1000;
    shot.ShotNumber = entry["number"].toInt();
    shot.IsPublished = entry["published"].isString();
    shot.TotalClips = clips.size();
    shot.GlobalClipID = Text(clip["top"].toObject()["gid"]);
    shot.ThumbnailPath =
        QDir(folder).filePath(clip["files"].toObject()["ICON"].toObject()["path"].toString()).toStdString();
    shot.Updated = Text(entry["uploaded"]);
    // Must follow the assignment of TotalClips, from which SetState works out DownloadedClips.
    SetState(shot, index);

    Trellick::ShotMetadata& metadata = shot.Metadata;
    metadata.CreateDate = Text(meta["CreationDate"]);
    metadata.Media = Text(entry["media"]);
    metadata.Author = Text(entry["author"]);
    metadata.ClipName = Text(clip["name"]);
    metadata.UserClipName = Text(meta["UserClipName"]);
    metadata.Duration = std::to_string(clip["frames"].toInt());
    metadata.StartTC = Text(clip["start_timecode"]);
    metadata.Video = "H.264";
    // 30000 / 1001 is about 29.97 frames per second, the rate that drop-frame timecode belongs to.
    metadata.FrameRateVal = 30000;
    metadata.FrameRateScale = 1001;
    metadata.ScanningMethod = 1;
    metadata.DropFrame = true;
    metadata.AspectRatio = "16:9";
    metadata.SamplingRate = 48000;
    metadata.BitPerSample = 16;
    metadata.Channels = 2;
    metadata.DeviceManufacturer = Text(meta["Manufacturer"]);
    metadata.DeviceModelName = Text(meta["ModelName"]);
    metadata.DeviceSerialNumber = Text(meta["SerialNo."]);
    metadata.ShotMark = meta["ShotMark"].toBool();
    metadata.Creator = Text(meta["Creator"]);
    metadata.Shooter = Text(meta["Shooter"]);
    metadata.Place = Text(meta["PlaceName"]);
    metadata.Latitude = Text(meta["Latitude"]);
    metadata.Longitude = Text(meta["Longitude"]);
    metadata.Altitude = Text(meta["Altitude"]);
    metadata.LocationSource = Text(meta["Source"]);
    metadata.ProgramName = Text(meta["ProgramName"]);
    metadata.SceneNum = static_cast<uint32_t>(meta["SceneNo."].toInt());
    metadata.TakeNum = static_cast<uint32_t>(meta["TakeNo."].toInt());
    metadata.Reporter = Text(meta["Reporter"]);
    metadata.Purpose = Text(meta["Purpose"]);
    metadata.Target = Text(meta["Object"]);
    metadata.ProxyFormat = Text(clip["format"]);
    metadata.ProxyBitRate = Text(clip["proxy"].toObject()["video_bitrate"]);
    metadata.StreamURL =
        "http://127.0.0.1:8088/" + Text(clip["files"].toObject()["PROXY"].toObject()["path"]);
    // Only the last line of the first memo is kept: "a\nb" gives "b", and a text without a line
    // break is kept whole.
    const QJsonArray memos = meta["Memos"].toArray();
    if (!memos.isEmpty())
        metadata.Memo = memos.first().toObject()["Text"].toString().section('\n', -1).toStdString();
    return shot;
}

} // namespace

bool ShotDataSet::Load(const QString& folder, std::vector<ShotInfo>& shots, QString& error)
{
    QFile file(QDir(folder).filePath("dataset.json"));
    if (!file.open(QIODevice::ReadOnly))
    {
        error = "cannot read " + file.fileName();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (document.isNull())
    {
        error = file.fileName() + ": " + parseError.errorString();
        return false;
    }
    // Valid JSON without a "shots" array is no error: the load succeeds with no rows.
    QJsonArray entries = document.object()["shots"].toArray();
    std::vector<QJsonObject> newestFirst;
    for (const QJsonValue& entry : entries)
        newestFirst.push_back(entry.toObject());
    // Compares text, which matches time order only if the upload times share one fixed-width form
    // with the year first. Entries without a time go last.
    std::sort(newestFirst.begin(), newestFirst.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a["uploaded"].toString() > b["uploaded"].toString();
    });
    // Cleared only after the file has parsed, so a failed load leaves the caller's rows as they
    // were.
    shots.clear();
    for (size_t i = 0; i < newestFirst.size(); ++i)
        shots.push_back(MakeShot(folder, newestFirst[i], static_cast<int>(i)));
    return true;
}
