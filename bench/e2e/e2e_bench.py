#!/usr/bin/env python3
"""Figures of the whole program (a benchmark, not a test), the real
trellick-lite under Xvfb (or $DISPLAY) against the simulated service:

- the demo's download (the demo's data set and settings, without combining)
  and a download of 8 clips of 720p video 8 in parallel, each from the start
  button until every clip is recorded as downloaded, beside aria2c on the same
  files (document, icon, side file, video of every clip) with the same
  parallelism in the same run; peak memory of the program in each;
- with 10,000 shots in the database: start to window shown and to the first
  page of the status list (with the CPU time that the program had used by
  then, which a busy machine does not stretch), the downloaded list opened,
  and the peak memory;
- idle CPU over 180 s with the window open, downloading on (nothing left to
  download) and off, with the threads that used the most.

Usage: e2e_bench.py --build BUILD [--work DIR] [--shots 10000] [--idle-seconds 180]
Run it pinned away from other work, e.g. taskset -c 2-7."""

import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import dataset_dates  # noqa: E402
from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import CLIP_DOWNLOADED, Program, Service, make_dataset, wait_until  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402


def grow_database(program, total):
    """Copies the downloaded shots' rows until the database holds `total`
    shots, each with its clip, metadata and downloaded-shot rows."""
    db = sqlite3.connect(program.database)
    have = db.execute("SELECT COUNT(*) FROM Shot").fetchone()[0]
    ids = [r[0] for r in db.execute("SELECT ShotID FROM DownloadShot")]
    copies = {}
    for table in ("Metadata", "Clip", "DownloadShot"):
        columns = [r[1] for r in db.execute("PRAGMA table_info(%s)" % table)]
        copies[table] = columns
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
        for table, columns in copies.items():
            values = ", ".join("NULL" if c == "Id" else "?" if c == "ShotID" else
                               ("Name || '/copy%d'" % n if c == "Name" else c) for c in columns)
            db.execute("INSERT INTO %s SELECT %s FROM %s WHERE ShotID = ?" % (table, values, table), (new, source))
        have += 1
    db.commit()
    db.close()


def thread_ticks(pid):
    """{thread id: CPU ticks} of the process's threads."""
    ticks = {}
    folder = "/proc/%d/task" % pid
    for tid in os.listdir(folder):
        try:
            with open(os.path.join(folder, tid, "stat")) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks[int(tid)] = int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks


def measure_idle(program, seconds):
    """CPU of the program over `seconds` as % of one core, and the threads
    that used the most (thread id: % of one core)."""
    hz = os.sysconf("SC_CLK_TCK")
    before = thread_ticks(program.process.pid)
    cpu = program.cpu_seconds()
    time.sleep(seconds)
    total = (program.cpu_seconds() - cpu) / seconds * 100
    after = thread_ticks(program.process.pid)
    used = sorted(((after[t] - before.get(t, 0), t) for t in after), reverse=True)
    top = ["%s %d: %.2f %%" % (thread_name(program.process.pid, t), t, d / hz / seconds * 100)
           for d, t in used[:5] if d > 0]
    return total, top


def thread_name(pid, tid):
    """The thread's name; Qt names its own threads after their objects, the
    program's threads and the C library's carry the program's name."""
    try:
        with open("/proc/%d/task/%d/comm" % (pid, tid)) as f:
            return f.read().strip()
    except OSError:
        return "?"


def fetched_files(service):
    """Data set paths of the files the clip downloader fetches: document,
    icon, side file and proxy of every clip (an AV clip has no side file)."""
    paths = []
    for shot in service.dataset()["shots"]:
        for clip in shot["clips"]:
            kinds = clip["files"]
            titles = ("CLIP", "ICON", "VIDEO") if "VIDEO" in kinds else ("CLIP", "ICON", "BIN", "PROXY")
            paths += [kinds[title]["path"] for title in titles]
    return paths


def aria2c(service, paths, parallel, work):
    """Seconds aria2c takes for the files, `parallel` at a time, one
    connection each."""
    urls = os.path.join(work, "aria2-urls")
    with open(urls, "w") as f:
        for path in paths:
            f.write(service.url + path + "\n")
    target = os.path.join(work, "aria2")
    shutil.rmtree(target, ignore_errors=True)
    began = time.monotonic()
    subprocess.run(["aria2c", "-q", "-j", str(parallel), "-x", "1", "-s", "1", "--http-user", service.user,
                    "--http-passwd", service.password, "-d", target, "--allow-overwrite=true",
                    "--auto-file-renaming=false", "--file-allocation=none", "-i", urls], check=True)
    seconds = time.monotonic() - began
    shutil.rmtree(target, ignore_errors=True)
    return seconds


def download_figures(display, service, work, build, name, parallel, rows):
    """Downloads every clip of the service's data set with the program (from
    the start button until every clip is recorded as downloaded), then the
    same files with aria2c. Returns the program's data folder, left stopped
    and closed."""
    root = os.path.join(work, name)
    shutil.rmtree(root, ignore_errors=True)
    program = Program(root, build)
    clips = sum(len(s["clips"]) for s in service.dataset()["shots"])
    paths = fetched_files(service)
    size = sum(os.path.getsize(os.path.join(service.data, p)) for p in paths)
    # Automatic download for the data set's dates takes every shot; no combining.
    program.configure_for(service, dataset_dates(service), auto_combine=False, parallel_clips=parallel, interval=60)
    program.start(display)
    window = MainWindow(display, program, os.path.join(root, "screenshots"))
    try:
        window.wait_shown()
        window.hold_button("downloading")
        began = time.monotonic()
        wait_until(lambda: program.query("SELECT COUNT(*) FROM Clip WHERE Status = ?",
                                         (CLIP_DOWNLOADED,)) == [(clips,)], 900, interval=0.1,
                   what="every clip downloaded")
        seconds = time.monotonic() - began
        peak = program.peak_kib / 1024
        aria = aria2c(service, paths, parallel, work)
        window.hold_button("stopped")
        window.close()
        program.wait(120)
    except BaseException:
        window.screen_shot_all("failed")
        program.kill()
        raise
    label = "%s: %d clips, %d files, %.1f MB, %d in parallel" % (name, clips, len(paths), size / 1e6, parallel)
    rows.append((label + ", trellick-lite from the start button", "%.2f s, %.1f MB/s" % (seconds, size / 1e6 / seconds)))
    rows.append((label + ", aria2c -j %d -x 1" % parallel, "%.2f s, %.1f MB/s" % (aria, size / 1e6 / aria)))
    rows.append((name + ": peak memory of trellick-lite (VmHWM)", "%.1f MB" % peak))
    return program


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", default=None)
    parser.add_argument("--shots", type=int, default=10000)
    parser.add_argument("--idle-seconds", type=int, default=180)
    args = parser.parse_args()
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="trellick-bench-"))
    os.makedirs(work, exist_ok=True)
    build = os.path.abspath(args.build)
    rows = []

    # The demo's data set (scripts/demo) and settings (3 clips at a time).
    demo = make_dataset(os.path.join(work, "demo-dataset"), 12, 2, 4)
    # 8 clips of 30 s at 720p and 8 Mbit/s: one encode, hard-linked.
    big = make_dataset(os.path.join(work, "dataset-720p"), 8, 1, 30,
                       ["--size", "1280x720", "--video-kbps", "8000", "--max-variants", "1"])
    with Display() as display:
        service = Service(demo).start()
        try:
            download_figures(display, service, work, build, "demo", 3, rows)
        finally:
            service.stop()
        service = Service(big).start()
        program = None
        try:
            program = download_figures(display, service, work, build, "720p", 8, rows)

            # 10,000 shots in the database.
            grow_database(program, args.shots)
            started = time.monotonic()
            program.start(display)
            window = MainWindow(display, program)
            window.wait_shown()
            shown = time.monotonic() - started
            wait_until(window.thumbnail_rows, 120, interval=0.05, what="the first page")
            listed = time.monotonic() - started
            listed_cpu = program.cpu_seconds()
            rows.append(("start to window shown, %d shots in the database" % args.shots, "%.2f s" % shown))
            rows.append(("start to the first page of the status list",
                         "%.2f s (%.2f s of CPU by then)" % (listed, listed_cpu)))
            clicked = time.monotonic()
            window.open_panel("downloaded")
            wait_until(window.thumbnail_rows, 120, interval=0.05, what="the downloaded list")
            rows.append(("drawer entry to the downloaded list shown (%d shots)" % args.shots,
                         "%.2f s (incl. 1.1 s of drawer animation and waits)" % (time.monotonic() - clicked)))
            # Idle means settled: the first minute after a start still holds
            # the start's own work (the lists' first loads, the first walk).
            time.sleep(30)
            # The program starts with the downloads as they were left when it
            # ended with some still unfinished; measured both ways.
            for _ in range(2):
                state = "on, no clip left to download" if window.downloading() else "off"
                idle, top = measure_idle(program, args.idle_seconds)
                rows.append(("idle CPU over %d s, downloaded list open, downloading %s" % (args.idle_seconds, state),
                             "%.2f %% of one core (threads %s)" % (idle, ", ".join(top))))
                window.hold_button("switched")
                time.sleep(30)
            rows.append(("peak memory, %d shots listed (VmHWM)" % args.shots, "%.1f MB" % (program.peak_kib / 1024)))
            window.close()
            program.wait(120)
        finally:
            if program and program.running():
                program.kill()
            service.stop()

    for name, value in rows:
        print("%-90s %s" % (name, value))
    print("work folder: %s" % work)


if __name__ == "__main__":
    main()
