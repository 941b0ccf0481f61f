#!/usr/bin/env python3
"""CPU of the downloaded-file check and of the idle program (a benchmark, not
a test): the real trellick-lite under Xvfb (or $DISPLAY) against the
simulated service, with a database of SHOTS downloaded shots whose clip files
are all on disk, each under a folder of its own.

The program downloads a small data set first (4 shots of 2 clips); the
database is then grown to SHOTS shots by copies of those rows, each copy's
clips hard links of the originals in a shot folder of their own, so that the
check looks at as many distinct files as a real library of that size. The
program is started again with downloading on (nothing left to download) and a
monitoring interval of INTERVAL seconds (the check's period), left to settle
for SETTLE seconds, and then watched for SECONDS seconds: every thread's CPU
time (/proc/PID/task/TID/schedstat, nanoseconds) is read every 50 ms.

Printed: the program's CPU over the window as % of one core, the threads that
used the most, and each run of the check: a run of samples in which one thread
is busy for at least a fifth of the time, of at least 50 ms of CPU, on the
thread that has the most such runs (the control loop's thread, which runs the
check and otherwise sleeps between its 100 ms passes), with its CPU time.

Usage: file_check_bench.py --build BUILD [--work DIR] [--shots 10000]
                           [--interval 60] [--settle 90] [--seconds 180]
Run it pinned away from other work, e.g. taskset -c 2-7."""

import argparse
import os
import shutil
import sqlite3
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import dataset_dates  # noqa: E402
from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import CLIP_DOWNLOADED, Program, Service, make_dataset, wait_until  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402
from e2e_bench import thread_name  # noqa: E402

SAMPLE_SECONDS = 0.05


def insert_copy(db, table, source_shot, new_shot, replace):
    """Copies the table's rows of source_shot for new_shot; replace maps a
    column to the SQL expression that gives its new value."""
    columns = [r[1] for r in db.execute("PRAGMA table_info(%s)" % table)]
    values = ", ".join("NULL" if c == "Id" else "?" if c == "ShotID" else replace.get(c, c) for c in columns)
    db.execute("INSERT INTO %s SELECT %s FROM %s WHERE ShotID = ?" % (table, values, table), (new_shot, source_shot))


def grow_database(program, total):
    """Copies the downloaded shots until the database holds `total` shots.
    Copy n of a shot lives in the folder "<shot folder>-copy<n>" beside the
    original, its clip files hard links of the original's."""
    db = sqlite3.connect(program.database)
    have = db.execute("SELECT COUNT(*) FROM Shot").fetchone()[0]
    sources = db.execute("SELECT ShotID, AssetPath FROM DownloadShot ORDER BY ShotID").fetchall()
    shot_columns = [r[1] for r in db.execute("PRAGMA table_info(Shot)")]
    n = 0
    while have < total:
        source, folder = sources[n % len(sources)]
        n += 1
        copy = "%s-copy%d" % (folder, n)
        replace = {"Name": "Name || '/copy%d'" % n, "GlobalShotID": "GlobalShotID || '%d'" % n,
                   "AssetPath": "replace(AssetPath, '%s', '%s')" % (folder, copy)}
        values = ", ".join("NULL" if c == "Id" else replace.get(c, c) for c in shot_columns)
        new = db.execute("INSERT INTO Shot SELECT %s FROM Shot WHERE Id = ?" % values, (source,)).lastrowid
        for table in ("Metadata", "Clip", "DownloadShot"):
            insert_copy(db, table, source, new, replace)
        for (path,) in db.execute("SELECT AssetPath FROM Clip WHERE ShotID = ?", (source,)).fetchall():
            target = os.path.join(program.downloads, path.replace(folder, copy, 1))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            os.link(os.path.join(program.downloads, path), target)
        have += 1
    db.commit()
    db.close()


def download_and_grow(display, service, program, shots, interval):
    """The program downloads the service's data set (automatic download of
    its dates, no combining), is closed, and its database is grown to
    `shots` downloaded shots."""
    clips = sum(len(s["clips"]) for s in service.dataset()["shots"])
    program.configure_for(service, dataset_dates(service), auto_combine=False, interval=interval)
    program.start(display)
    window = MainWindow(display, program, os.path.join(program.root, "screenshots"))
    window.wait_shown()
    window.hold_button("downloading")
    wait_until(lambda: program.query("SELECT COUNT(*) FROM Clip WHERE Status = ?",
                                     (CLIP_DOWNLOADED,)) == [(clips,)], 600, interval=0.2,
               what="every clip downloaded")
    window.hold_button("stopped")
    window.close()
    program.wait(120)
    grow_database(program, shots)


def thread_times(pid):
    """{thread id: CPU nanoseconds} of the process's threads."""
    times = {}
    folder = "/proc/%d/task" % pid
    for tid in os.listdir(folder):
        try:
            with open(os.path.join(folder, tid, "schedstat")) as f:
                times[int(tid)] = int(f.read().split()[0])
        except (OSError, ValueError):
            pass
    return times


def watch(pid, seconds):
    """Samples of (monotonic seconds, {thread id: CPU ns}) every 50 ms."""
    samples = []
    deadline = time.monotonic() + seconds
    while True:
        now = time.monotonic()
        samples.append((now, thread_times(pid)))
        if now >= deadline:
            return samples
        time.sleep(SAMPLE_SECONDS)


def busy_runs(samples, tid):
    """(start offset s, CPU s) of each run of samples in which the thread was
    busy for at least a fifth of the time, of at least 50 ms of CPU."""
    runs = []
    current = None
    start = samples[0][0]
    for (t0, a), (t1, b) in zip(samples, samples[1:]):
        used = (b.get(tid, 0) - a.get(tid, 0)) / 1e9
        if tid in b and used >= (t1 - t0) / 5:
            if current is None:
                current = [t0 - start, 0.0]
            current[1] += used
        elif current is not None:
            runs.append(tuple(current))
            current = None
    if current is not None:
        runs.append(tuple(current))
    return [r for r in runs if r[1] >= 0.05]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", default=None)
    parser.add_argument("--shots", type=int, default=10000)
    parser.add_argument("--interval", type=int, default=60)
    parser.add_argument("--settle", type=int, default=90)
    parser.add_argument("--seconds", type=int, default=180)
    args = parser.parse_args()
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="trellick-check-bench-"))
    os.makedirs(work, exist_ok=True)
    build = os.path.abspath(args.build)

    dataset = make_dataset(os.path.join(work, "dataset"), 4, 2, 2)
    root = os.path.join(work, "program")
    shutil.rmtree(root, ignore_errors=True)
    with Display() as display:
        service = Service(dataset).start()
        program = Program(root, build)
        try:
            download_and_grow(display, service, program, args.shots, args.interval)
            program.start(display)
            window = MainWindow(display, program, os.path.join(root, "screenshots"))
            window.wait_shown()
            window.hold_button("downloading")
            time.sleep(args.settle)
            pid = program.process.pid
            cpu = program.cpu_seconds()
            samples = watch(pid, args.seconds)
            idle = (program.cpu_seconds() - cpu) / args.seconds * 100
            names = {tid: thread_name(pid, tid) for tid in samples[-1][1]}
            window.hold_button("stopped")
            window.close()
            program.wait(120)
        finally:
            if program.running():
                program.kill()
            service.stop()

    first, last = samples[0][1], samples[-1][1]
    span = samples[-1][0] - samples[0][0]
    used = sorted(((last[t] - first.get(t, 0), t) for t in last), reverse=True)
    runs = {tid: busy_runs(samples, tid) for _, tid in used}
    checker = max(runs, key=lambda t: (len(runs[t]), sum(c for _, c in runs[t])))
    print("shots in the database: %d, monitoring interval %d s, watched %.0f s after %d s" %
          (args.shots, args.interval, span, args.settle))
    print("idle CPU, downloading on: %.2f %% of one core (schedstat: %.2f %%)" %
          (idle, sum(d for d, _ in used) / 1e9 / span * 100))
    print("threads: " + ", ".join("%s %d: %.2f %%" % (names.get(t, "?"), t, d / 1e9 / span * 100)
                                  for d, t in used[:5] if d > 0))
    checks = runs[checker]
    print("check runs on thread %d: %s" % (checker, ", ".join("at %.1f s %.3f s" % r for r in checks)))
    if checks:
        cpus = [c for _, c in checks]
        print("CPU per check: median %.3f s, min %.3f s, max %.3f s (%d runs)" %
              (statistics.median(cpus), min(cpus), max(cpus), len(cpus)))
        rest = (sum(d for d, _ in used) / 1e9 - sum(cpus)) / span * 100
        print("idle CPU without the check runs: %.2f %% of one core" % rest)
    print("work folder: %s" % work)


if __name__ == "__main__":
    main()
