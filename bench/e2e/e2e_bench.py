#!/usr/bin/env python3
"""Figures of the whole program (a benchmark, not a test): start-up to the
window and to the first listed page with 10,000 shots in the database, idle
CPU over 60 s, peak memory while downloading 8 clips in parallel and while
listing 10,000 shots, and the download throughput beside aria2c on the same
files in the same run. Usage: e2e_bench.py --build BUILD [--work DIR]"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import all_combined, dataset_dates, published_shots  # noqa: E402
from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import Program, Service, make_dataset, wait_until  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402


def grow_database(program, total):
    """Copies the downloaded shots' rows until the database holds `total`
    shots, each with its clip, metadata and downloaded-shot rows."""
    import sqlite3
    db = sqlite3.connect(program.database)
    have = db.execute("SELECT COUNT(*) FROM Shot").fetchone()[0]
    ids = [r[0] for r in db.execute("SELECT ShotID FROM DownloadShot")]
    n = 0
    while have < total:
        source = ids[n % len(ids)]
        n += 1
        cur = db.execute("INSERT INTO Shot SELECT NULL, Name || '/copy%d', CreateDateAndTime, Duration, Published, "
                         "EditUnitVal, EditUnitScale, GlobalClipID, GlobalShotID || '%d', Category, Format, VideoCodec, "
                         "VideoBitrate, FrameRateVal, FrameRateScale, FrameRatePerFrame, DropFrameFlag, Width, Height, "
                         "AspectRatio, OnScreenTimecode, AudioCodec, AudioBitrate, SamplingRate, Channels, Status, "
                         "AssetPath, SuspendFlag FROM Shot WHERE Id = ?" % (n, n), (source,))
        new = cur.lastrowid
        for table in ("Metadata", "Clip", "DownloadShot"):
            columns = [r[1] for r in db.execute("PRAGMA table_info(%s)" % table)]
            values = ", ".join("NULL" if c == "Id" else "?" if c == "ShotID" else
                               ("Name || '/copy%d'" % n if c == "Name" else c) for c in columns)
            db.execute("INSERT INTO %s SELECT %s FROM %s WHERE ShotID = ?" % (table, values, table), (new, source))
        have += 1
    db.commit()
    db.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", default=None)
    parser.add_argument("--shots", type=int, default=10000)
    parser.add_argument("--idle-seconds", type=int, default=60)
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="trellick-bench-")
    build = os.path.abspath(args.build)
    figures = []

    # 8 clips of 30 s at 720p and 8 Mbit/s: one encode, hard-linked.
    data = make_dataset(os.path.join(work, "dataset"), 8, 1, 30,
                        ["--size", "1280x720", "--video-kbps", "8000", "--max-variants", "1"])
    with Display() as display:
        service = Service(data).start()
        root = os.path.join(work, "run")
        shutil.rmtree(root, ignore_errors=True)
        program = Program(root, build)
        numbers = published_shots(service)
        program.configure_for(service, dataset_dates(service), auto_combine=False, parallel_clips=8)
        program.start(display)
        window = MainWindow(display, program)
        window.wait_shown()
        window.hold_button("downloading")
        began = time.monotonic()
        wait_until(lambda: all(program.shot_states().get(n, (0,))[0] >= 3 for n in numbers), 600,
                   interval=0.1, what="the downloads")
        seconds = time.monotonic() - began
        size = sum(os.path.getsize(os.path.join(service.data, c["files"].get("PROXY", c["files"].get("VIDEO"))["path"]))
                   for s in service.dataset()["shots"] if s["number"] in numbers for c in s["clips"])
        figures.append(("download of %d proxies (%.0f MB) with 8 in parallel, from the start button" %
                        (len(numbers), size / 1e6), "%.2f s, %.0f MB/s" % (seconds, size / 1e6 / seconds)))
        figures.append(("peak memory while downloading 8 clips in parallel", "%.1f MB" % (program.peak_kib / 1024)))

        urls = os.path.join(work, "aria2-urls")
        with open(urls, "w") as f:
            for s in service.dataset()["shots"]:
                if s["number"] in numbers:
                    for c in s["clips"]:
                        f.write(service.url + c["files"].get("PROXY", c["files"].get("VIDEO"))["path"] + "\n")
        target = os.path.join(work, "aria2")
        shutil.rmtree(target, ignore_errors=True)
        began = time.monotonic()
        subprocess.run(["aria2c", "-q", "-j", "8", "-x", "1", "--http-user", service.user, "--http-passwd",
                        service.password, "-d", target, "--allow-overwrite=true", "--file-allocation=none",
                        "-i", urls], check=True)
        aria = time.monotonic() - began
        figures.append(("aria2c -j 8, the same proxies, same service", "%.2f s, %.0f MB/s" % (aria, size / 1e6 / aria)))

        window.hold_button("stopped")
        window.close()
        program.wait(120)

        # 10,000 shots in the database.
        grow_database(program, args.shots)
        started = time.monotonic()
        program.start(display)
        window = MainWindow(display, program)
        window.wait_shown()
        shown = time.monotonic() - started
        wait_until(window.thumbnail_rows, 120, interval=0.05, what="the first page")
        listed = time.monotonic() - started
        figures.append(("start to window shown, %d shots in the database" % args.shots, "%.2f s" % shown))
        figures.append(("start to the first page of the status list", "%.2f s" % listed))
        clicked = time.monotonic()
        window.open_panel("downloaded")
        wait_until(window.thumbnail_rows, 120, interval=0.05, what="the downloaded list")
        figures.append(("drawer entry to the downloaded list shown (%d shots)" % args.shots,
                        "%.2f s (incl. 0.5 s of drawer animation)" % (time.monotonic() - clicked)))
        time.sleep(5)
        cpu = program.cpu_seconds()
        time.sleep(args.idle_seconds)
        idle = (program.cpu_seconds() - cpu) / args.idle_seconds * 100
        figures.append(("idle CPU over %d s, window open on the downloaded list" % args.idle_seconds,
                        "%.2f %% of one core" % idle))
        figures.append(("peak memory, %d shots listed" % args.shots, "%.1f MB" % (program.peak_kib / 1024)))
        window.close()
        program.wait(120)
        service.stop()

    for name, value in figures:
        print("%-75s %s" % (name, value))
    print("work folder: %s" % work)


if __name__ == "__main__":
    main()
