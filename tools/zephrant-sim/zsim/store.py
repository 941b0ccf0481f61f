"""The data set in memory: shots, clips and their files.

dataset.json (written by make-dataset) is read once; changes made at run time
(deleted, added or published shots, edited clip metadata) live only in
memory, so the data set folder is never modified by the server (uploads go to
its "upload" folder).
"""

import copy
import json
import os
import threading
import datetime

from . import clipdoc
from .timefmt import format_datetime, parse_datetime, now

DATASET_FORMAT = "zephrant-sim-dataset/1"
DEFAULT_PAGE_SIZE = 20


class StoreError(Exception):
    pass


class Store:
    def __init__(self, data_dir, page_size=DEFAULT_PAGE_SIZE):
        self.data_dir = os.path.abspath(data_dir)
        path = os.path.join(self.data_dir, "dataset.json")
        try:
            with open(path, "r", encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as exc:
            raise StoreError("cannot read %s: %s" % (path, exc))
        if not isinstance(data, dict) or data.get("format") != DATASET_FORMAT:
            raise StoreError("%s: not a data set made by make-dataset" % path)
        self.lock = threading.RLock()
        self.page_size = page_size
        self._shots = {}
        self._clips = {}
        self._files = {}
        self._doc_cache = {}
        # Orders and indexes derived from the live shots, built on first use
        # and dropped by every change (see derived()).
        self._derived = {}
        try:
            self.offset_minutes = int(data["offset_minutes"])
            for shot in data["shots"]:
                self._insert(shot)
                clipdoc.clip_document(shot["clips"][0])
        except (KeyError, TypeError, ValueError, IndexError) as exc:
            raise StoreError("%s: malformed data set (%s: %s)" % (path, type(exc).__name__, exc))
        # Numbers of added shots and clips are never handed out twice, even
        # after a deletion, as on the real service.
        self._last_shot = max(self._shots) if self._shots else 0
        self._last_clip = max(self._clips) if self._clips else 0

    # ----- reading -------------------------------------------------------
    def shots(self):
        """Every live shot, in ascending shot number (a shared tuple)."""
        return self.derived("by_number", lambda: tuple(self._shots[n] for n in sorted(self._shots)))

    def derived(self, name, build):
        """What build() makes of the live shots, kept until the next change,
        so that a feed request costs what its answer costs instead of a scan
        and a sort of every shot."""
        with self.lock:
            value = self._derived.get(name)
            if value is None:
                value = build()
                self._derived[name] = value
            return value

    def shot(self, number):
        with self.lock:
            return self._shots.get(number)

    def clip(self, number):
        """(shot, clip) of a live clip, or None."""
        with self.lock:
            clip = self._clips.get(number)
            return None if clip is None else (self._shots[clip["shot"]], clip)

    def clip_document(self, clip):
        with self.lock:
            text = self._doc_cache.get(clip["number"])
            if text is None:
                text = clipdoc.clip_document(clip)
                self._doc_cache[clip["number"]] = text
            return text

    def resolve_file(self, rel_path):
        """For a path below ftproot/: ("file", absolute path) for media,
        ("document", clip) for a clip-metadata file, or None."""
        with self.lock:
            target = self._files.get(rel_path)
        if target is None:
            return None
        kind, value = target
        if kind == "file":
            return kind, os.path.join(self.data_dir, value)
        return kind, value

    # ----- changing -------------------------------------------------------
    def set_page_size(self, size):
        if size < 1:
            raise ValueError("page size must be at least 1")
        with self.lock:
            self.page_size = size

    def delete_shot(self, number):
        with self.lock:
            shot = self._shots.pop(number, None)
            if shot is None:
                return False
            self._derived.clear()
            for clip in shot["clips"]:
                self._clips.pop(clip["number"], None)
                self._doc_cache.pop(clip["number"], None)
                for entry in clip["files"].values():
                    self._files.pop(entry["path"], None)
            return True

    def set_editable(self, clip_number, values):
        with self.lock:
            clip = self._clips.get(clip_number)
            if clip is None:
                return False
            clipdoc.apply_editable(clip, values)
            self._doc_cache.pop(clip_number, None)
            self._derived.clear()
            return True

    def publish(self, number, published=True, touch=False):
        """published: True (now), False (unpublish) or a date text."""
        with self.lock:
            shot = self._shots.get(number)
            if shot is None:
                return None
            stamp = format_datetime(self._later_than_all())
            if published is True:
                shot["published"] = stamp
            elif published is False:
                shot["published"] = None
            else:
                shot["published"] = format_datetime(parse_datetime(published))
            if touch:
                shot["updated"] = stamp
            self._derived.clear()
            return shot

    def add_shot(self, template=None, author=None, published=False, clips=None,
                 uploaded=None):
        """A new shot uploaded now, copying the media of a template shot (the
        newest one by default) under new shot and clip numbers."""
        with self.lock:
            if not self._shots:
                raise StoreError("no shot to copy")
            if template is None:
                source = max(self._shots.values(), key=lambda s: (s["uploaded"], s["number"]))
            else:
                source = self._shots.get(template)
                if source is None:
                    raise StoreError("unknown template shot %s" % template)
            shot = copy.deepcopy(source)
            number = self._last_shot + 1
            next_clip = self._last_clip + 1
            stamp = (parse_datetime(uploaded) if uploaded else self._later_than_all())
            shot["number"] = number
            shot["global_shot_id"] = "%s%08X" % (source["global_shot_id"][:-8], number)
            shot["uploaded"] = shot["updated"] = format_datetime(stamp)
            shot["published"] = format_datetime(stamp) if published else None
            if author is not None:
                shot["author"] = author
            count = len(source["clips"]) if clips is None else clips
            if count < 1:
                raise StoreError("a shot needs at least one clip")
            templates = [source["clips"][i % len(source["clips"])] for i in range(count)]
            shot["clips"] = []
            for index, original in enumerate(templates):
                clip = copy.deepcopy(original)
                clip["number"] = next_clip + index
                clip["name"] = "N%03dC%03d" % (number % 1000, index + 1)
                clip["global_clip_id"] = "%s%08X%08X" % (
                    original["global_clip_id"][:-16], number, clip["number"])
                clip["global_shot_id"] = shot["global_shot_id"]
                clip["meta"]["CreationDate"] = format_datetime(stamp)
                for title, entry in clip["files"].items():
                    entry["source"] = entry.get("source", entry["path"])
                    ext = os.path.splitext(entry["path"])[1]
                    entry["path"] = "ftproot/%d/%s/%s%s" % (number, clip["name"], clip["name"], ext)
                    if title == "ICON" or title == "JPGICON":
                        entry["path"] = "ftproot/%d/%s/%sI01%s" % (number, clip["name"], clip["name"], ext)
                shot["clips"].append(clip)
            self._last_shot = number
            self._last_clip = next_clip + count - 1
            link_clips(shot)
            self._insert(shot)
            return shot

    # ----- internals --------------------------------------------------------
    def _later_than_all(self):
        """Now, or one second after the newest upload when that lies ahead."""
        stamp = now(self.offset_minutes)
        for shot in self._shots.values():
            for key in ("uploaded", "updated", "published"):
                if shot.get(key):
                    other = parse_datetime(shot[key])
                    if other >= stamp:
                        stamp = (other + datetime.timedelta(seconds=1)).astimezone(stamp.tzinfo)
        return stamp

    def _insert(self, shot):
        self._derived.clear()
        self._shots[shot["number"]] = shot
        for clip in shot["clips"]:
            clip["shot"] = shot["number"]
            self._clips[clip["number"]] = clip
            for title, entry in clip["files"].items():
                if title == "CLIP":
                    self._files[entry["path"]] = ("document", clip)
                else:
                    self._files[entry["path"]] = ("file", entry.get("source", entry["path"]))


def link_clips(shot):
    """Chains the clips of a shot: offsets, Top/Previous/Next connections."""
    clips = shot["clips"]
    offset = 0
    refs = [{"name": c["name"], "gid": c["global_clip_id"]} for c in clips]
    for index, clip in enumerate(clips):
        clip["offset_in_shot"] = offset
        offset += clip["frames"]
        clip["top"] = refs[0]
        clip["previous"] = refs[index - 1] if index > 0 else None
        clip["next"] = refs[index + 1] if index + 1 < len(clips) else None

