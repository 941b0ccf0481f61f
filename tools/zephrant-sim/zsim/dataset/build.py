"""make-dataset: a deterministic demo data set with real media.

Layout of the output folder:
  dataset.json                       index of shots and clips (read by run)
  ftproot/{shot}/{clip}/{clip}.MP4   proxy video (title PROXY; {clip}_AV.MP4, title VIDEO,
                                     in every tenth shot)
  ftproot/{shot}/{clip}/{clip}.XML   clip-metadata document (title CLIP)
  ftproot/{shot}/{clip}/{clip}I01.JPG  icon (titles ICON and JPGICON)
  ftproot/{shot}/{clip}/{clip}.BIN   proxy side file (title BIN)

Variety by shot index i (0 = oldest upload): every fifth shot from i = 2 is
unpublished; with K > 1 every fourth shot from i = 3 has a single clip;
i % 7 == 4 uses the Dorvex and i % 7 == 6 the Silvane document namespace;
shot i = 3 (or the last one in smaller sets) has the author "../../escape attempt".
"""

import argparse
import concurrent.futures
import datetime
import json
import os
import shutil
import sys
import tempfile

from .. import clipdoc
from ..store import DATASET_FORMAT, link_clips
from ..timefmt import format_datetime, frames_for_seconds, drop_frame_timecode, zone
from . import media, variety as v

OFFSET_MINUTES = 540
FIRST_SHOT = 1001
FIRST_CLIP = 5001
FIRST_UPLOAD = datetime.datetime(2024, 3, 1, 8, 0, 0, tzinfo=zone(OFFSET_MINUTES))


def parse_args(argv):
    p = argparse.ArgumentParser(prog="make-dataset", description=__doc__.split("\n")[0])
    p.add_argument("--out", required=True, help="output folder (created or replaced)")
    p.add_argument("--shots", type=int, default=6)
    p.add_argument("--clips-per-shot", type=int, default=2)
    p.add_argument("--seconds", type=float, default=2.0, help="length of each clip")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--size", default="320x180", help="proxy frame size WxH")
    p.add_argument("--video-kbps", type=int, default=400)
    p.add_argument("--max-variants", type=int, default=16,
                   help="distinct encodes; clips beyond share (hard links) an earlier one")
    p.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = p.parse_args(argv)
    try:
        w, h = (int(x) for x in args.size.lower().split("x"))
        if w < 16 or h < 16 or w % 2 or h % 2:
            raise ValueError
        args.size = (w, h)
    except ValueError:
        p.error("--size must be WxH with even numbers of at least 16")
    if args.shots < 1 or args.clips_per_shot < 1 or args.seconds <= 0:
        p.error("--shots, --clips-per-shot and --seconds must be positive")
    if args.max_variants < 1 or args.jobs < 1 or args.video_kbps < 16:
        p.error("--max-variants and --jobs must be positive, --video-kbps at least 16")
    return args


def _clip_count(i, k):
    return 1 if k > 1 and i % 4 == 3 else k


def _urn(i):
    return {4: clipdoc.URN_DORVEX, 6: clipdoc.URN_SILVANE}.get(i % 7, clipdoc.URN_V31)


def _author(i, shots, seed):
    traversal_index = 3 if shots > 3 else shots - 1
    if i == traversal_index:
        return v.TRAVERSAL_AUTHOR
    return v.AUTHORS[(i + v.number(seed, "authors")) % len(v.AUTHORS)]


def plan(args):
    """The shots (as stored in dataset.json) and the media variants to encode."""
    seed = args.seed
    frames = frames_for_seconds(args.seconds)
    shots = []
    clip_number = FIRST_CLIP
    clip_index = 0
    for i in range(args.shots):
        number = FIRST_SHOT + i
        uploaded = FIRST_UPLOAD + datetime.timedelta(
            days=i // 3, hours=3 * (i % 3), minutes=v.number(seed, "min", i) % 60,
            seconds=v.number(seed, "sec", i) % 60)
        created = uploaded - datetime.timedelta(minutes=30 + v.number(seed, "age", i) % 60)
        published = None if i % 5 == 2 else format_datetime(uploaded + datetime.timedelta(minutes=5))
        author = _author(i, args.shots, seed)
        maker, model = v.pick(v.DEVICES, seed, "device", i)
        place = v.pick(v.PLACES, seed, "place", i)
        program = v.pick(v.PROGRAMS, seed, "program", i)
        media_id = v.pick(v.MEDIA_IDS, seed, "media", i)
        gsid = v.hex_id(seed, 64, "shot", i)
        video_mode = i % 10 == 9
        start_frame = (8 + i % 12) * 107892 + (v.number(seed, "tc", i) % 1000) * 30
        shot = {"number": number, "global_shot_id": gsid,
                "uploaded": format_datetime(uploaded), "updated": format_datetime(uploaded),
                "published": published, "author": author,
                "category": v.pick(v.CATEGORIES, seed, "category", i),
                "media": media_id, "clips": []}
        for j in range(_clip_count(i, args.clips_per_shot)):
            name = "A%03dC%03d" % (i + 1, j + 1)
            variant = clip_index % args.max_variants
            clip_created = created + datetime.timedelta(seconds=j * args.seconds)
            scene = 1 + v.number(seed, "scene", i) % 40
            meta = {
                "UserClipName": "%s %d-%d" % (program, scene, j + 1),
                "DataSource": "SHOOTING",
                "Creator": author,
                "CreationDate": format_datetime(clip_created),
                "LastUpdatePerson": author,
                "LastUpdateDate": format_datetime(clip_created),
                "Manufacturer": maker,
                "SerialNo.": "%08d" % (v.number(seed, "serial", maker, model) % 10 ** 8),
                "ModelName": model,
                "Shooter": author,
                "StartDate": format_datetime(clip_created),
                "EndDate": format_datetime(clip_created + datetime.timedelta(seconds=args.seconds)),
                "Altitude": place[3], "Longitude": place[2], "Latitude": place[1],
                "Source": "GPS", "PlaceName": place[0],
                "ProgramName": program, "SceneNo.": scene, "TakeNo.": j + 1,
                "Reporter": v.AUTHORS[(i + 2) % len(v.AUTHORS)],
                "Purpose": v.pick(v.PURPOSES, seed, "purpose", i, j),
                "Object": v.pick(v.OBJECTS, seed, "object", i),
                "Memos": [{"Offset": "0", "Person": author,
                           "Text": "media: card id: %s\nTake %d of scene %d." % (media_id, j + 1, scene)}],
            }
            if i % 6 == 1:
                meta["ShotMark"] = "OK"
            folder = "ftproot/%d/%s/" % (number, name)
            video_title, video_name = ("VIDEO", name + "_AV.MP4") if video_mode else ("PROXY", name + ".MP4")
            files = {
                video_title: {"path": folder + video_name, "type": "video/mp4"},
                "CLIP": {"path": folder + name + ".XML", "type": "text/xml"},
                "ICON": {"path": folder + name + "I01.JPG", "type": "image/jpeg"},
                "JPGICON": {"path": folder + name + "I01.JPG", "type": "image/jpeg"},
                "BIN": {"path": folder + name + ".BIN", "type": "application/octet-stream"},
            }
            shot["clips"].append({
                "number": clip_number, "name": name, "urn": _urn(i), "format": "MP4",
                "global_clip_id": v.hex_id(seed, 64, "clip", i, j),
                "global_shot_id": gsid, "frames": frames, "edit_unit": "1001/30000",
                "start_timecode": drop_frame_timecode(start_frame + j * frames),
                "meta": meta,
                "proxy": {"resolution": "%dx%d" % args.size,
                          "video_bitrate": str(args.video_kbps * 1000),
                          "audio_bitrate": "64000", "audio_tracks": 2},
                "files": files, "variant": variant,
            })
            clip_number += 1
            clip_index += 1
        link_clips(shot)
        shots.append(shot)
    variants = sorted({c["variant"] for s in shots for c in s["clips"]})
    return shots, variants, frames


def _write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def _place(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    try:
        os.link(source, target)
    except OSError:
        shutil.copyfile(source, target)


def build(args, folder):
    ffmpeg = media.find_ffmpeg()
    shots, variants, frames = plan(args)
    cache = os.path.join(folder, ".variants")
    os.makedirs(cache)

    def make(variant):
        hue = (v.number(args.seed, "hue") + variant * 47) % 360
        tone = 220 + 30 * ((v.number(args.seed, "tone") + variant * 7) % 40)
        media.encode(ffmpeg, os.path.join(cache, "%d.mp4" % variant),
                     os.path.join(cache, "%d.jpg" % variant), frames, args.size,
                     hue, tone, args.video_kbps, 128)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for result in pool.map(make, variants):
            pass
    for shot in shots:
        for clip in shot["clips"]:
            variant = clip.pop("variant")
            for title, entry in clip["files"].items():
                target = os.path.join(folder, entry["path"])
                if title in ("PROXY", "VIDEO"):
                    _place(os.path.join(cache, "%d.mp4" % variant), target)
                elif title == "ICON":
                    _place(os.path.join(cache, "%d.jpg" % variant), target)
                elif title == "BIN":
                    _write(target, v.side_file_bytes(args.seed, clip["number"], 1024 + 64 * frames))
                elif title == "CLIP":
                    _write(target, clipdoc.clip_document(clip).encode("utf-8"))
    shutil.rmtree(cache)
    index = {"format": DATASET_FORMAT, "seed": args.seed, "offset_minutes": OFFSET_MINUTES,
             "shots": shots}
    _write(os.path.join(folder, "dataset.json"),
           (json.dumps(index, ensure_ascii=False, indent=1, sort_keys=True) + "\n").encode("utf-8"))


def _replace(out, built):
    """Moves the new data set into out, replacing only an earlier data set."""
    if os.path.isdir(out):
        entries = set(os.listdir(out))
        if entries and "dataset.json" not in entries:
            raise SystemExit("make-dataset: %s is not empty and holds no data set; not touching it" % out)
        for name in ("dataset.json", "ftproot"):
            path = os.path.join(out, name)
            if os.path.isdir(path):
                shutil.rmtree(path)
            elif os.path.exists(path):
                os.unlink(path)
    else:
        os.makedirs(out)
    for name in os.listdir(built):
        os.replace(os.path.join(built, name), os.path.join(out, name))


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    out = os.path.abspath(args.out)
    parent = os.path.dirname(out)
    os.makedirs(parent, exist_ok=True)
    built = tempfile.mkdtemp(prefix=".make-dataset-", dir=parent)
    try:
        build(args, built)
        _replace(out, built)
    except media.MediaError as exc:
        raise SystemExit("make-dataset: %s" % exc)
    finally:
        shutil.rmtree(built, ignore_errors=True)
    return 0
