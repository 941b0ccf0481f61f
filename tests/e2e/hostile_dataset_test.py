#!/usr/bin/env python3
"""A hostile data set: author, device and clip names with "../", quotes, "%",
line breaks, slashes and non-ASCII letters, with the download folders named by
author, device and date. Every file lands inside the download folder with the
served bytes, and nothing is written anywhere else."""

import json
import os

from e2e_support import Session, dataset_dates, published_shots, run, wait_until

AUTHORS = ["../../../../tmp/trellick-escape", "O'Brien \"quoted\" 100%", "line\nbreak\tand tab",
           "/absolute/Ünïcødé 東京", "..", "%2e%2e%2f%00"]
DEVICES = ["../..", "Cam \"1\" 50%", "dev/../../x", "Kaméra\nÜnit"]
CLIP_PREFIXES = ["../", "%2e%2e/", "q\"'", "nl\n", "é/"]


def make_hostile(dataset):
    path = os.path.join(dataset, "dataset.json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    names = {}
    for i, shot in enumerate(data["shots"]):
        shot["author"] = AUTHORS[i % len(AUTHORS)]
        for j, clip in enumerate(shot["clips"]):
            names[clip["name"]] = CLIP_PREFIXES[(i + j) % len(CLIP_PREFIXES)] + clip["name"]
            clip["meta"]["ModelName"] = DEVICES[(i + j) % len(DEVICES)]
            clip["meta"]["UserClipName"] = "../" + clip["meta"]["UserClipName"] + "%s\n\"'"
    for shot in data["shots"]:
        for clip in shot["clips"]:
            clip["name"] = names[clip["name"]]
            for link in ("top", "next", "previous"):
                if clip.get(link):
                    clip[link]["name"] = names.get(clip[link]["name"], clip[link]["name"])
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)


def written_outside(root, downloads, since):
    """Files changed since the start that are neither in the download folder
    nor in the program's own folders."""
    own = {"program", "xdg-data", "runtime", "dataset", "screenshots", "journal.jsonl", "program.stderr"}
    found = []
    for folder, dirs, names in os.walk(root):
        if folder == root:
            dirs[:] = [d for d in dirs if d not in own and os.path.join(root, d) != downloads]
            names = [n for n in names if n not in own]
        for name in names:
            path = os.path.join(folder, name)
            if os.path.getmtime(path) >= since:
                found.append(path)
    return found


def hostile_dataset():
    s = Session("hostile", shots=6, clips=2, seconds=1)
    make_hostile(s.dataset)
    with s:
        numbers = published_shots(s.service)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True, **{
            "Local.Download.DirectoryName.Level1": "author",
            "Local.Download.DirectoryName.Level2": "device",
            "Local.Download.DirectoryName.Level3": "date"})
        since = os.path.getmtime(s.program.user_file)
        window = s.start_program()
        window.hold_button("downloading")
        ok = s.finish(window, numbers, "hostile names", 300)
        s.check(not os.path.exists("/tmp/trellick-escape"), "a file escaped to /tmp/trellick-escape")
        outside = written_outside(s.root, s.program.downloads, since)
        s.check(not outside, "written outside the download folder: %s" % outside)
        return ok and not s.failed


if __name__ == "__main__":
    run(hostile_dataset)
