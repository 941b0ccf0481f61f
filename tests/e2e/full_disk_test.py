#!/usr/bin/env python3
"""A download folder that fills up in the middle of the downloads (a small
tmpfs; skipped where it cannot be mounted): the program logs "Insufficient
drive space.", shows its message, stops giving out that shot, and every clip
that the database calls downloaded has the served bytes on disk."""

import os
import subprocess
import sys

from e2e_support import (Session, dataset_dates, digest, published_shots, run, wait_until)

SKIP = 77


def mounted_small_folder(path, size):
    os.makedirs(path, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s" % size, "tmpfs", path],
                          capture_output=True).returncode == 0


def full_disk():
    s = Session("fulldisk", shots=4, clips=2, seconds=6)
    small = os.path.join(s.root, "small")
    if not mounted_small_folder(small, "700k"):
        print("cannot mount a small tmpfs here: skipped")
        sys.exit(SKIP)
    try:
        with s:
            s.program.downloads = small
            numbers = published_shots(s.service)
            s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=False)
            window = s.start_program()
            window.hold_button("downloading")
            popup = s.display.find_window("Error", timeout=180, pid=s.program.process.pid)
            window.screen_shot_all("full-disk-message")

            # What the database calls downloaded is whole; nothing else is.
            served = {}
            for shot in s.service.dataset()["shots"]:
                for clip in shot["clips"]:
                    served[clip["name"]] = os.path.join(s.service.data, clip["files"].get(
                        "PROXY", clip["files"].get("VIDEO"))["path"])
            rows = s.program.query("SELECT ClipName, Status, ContentSize, DownloadSize, AssetPath FROM Clip")
            complete = [r for r in rows if r[1] == 2]
            s.check(len(complete) < sum(len(sh["clips"]) for sh in s.service.dataset()["shots"]
                                        if sh["number"] in numbers), "the small disk took every clip")
            for name, _, content, downloaded, asset in complete:
                path = os.path.join(small, asset)
                s.check(os.path.exists(path) and digest(path) == digest(served[name]) and content == downloaded,
                        "clip %s is marked downloaded but its file is not the served one" % name)

            s.check("Insufficient drive space." in s.program.log_text() or "0xA101010B" in s.program.log_text(),
                    "the log does not name the full disk")
            return not s.failed
    finally:
        subprocess.run(["umount", "-l", small], capture_output=True)


if __name__ == "__main__":
    run(full_disk)
