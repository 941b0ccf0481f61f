#!/usr/bin/env python3
"""What a service whose clip answers carry heads of many lines costs the whole
program (a benchmark, not a test): the real trellick-lite under Xvfb (or
$DISPLAY) against the simulated service, whose first HOSTILE answers of clip
files (GET ftproot/*.MP4) carry LINES more head lines (its fault rule
head:LINES@HOSTILE; none with HOSTILE 0), or with --per-file the first answer
of every clip file (as well). Qt files such a head on the HTTP client's worker in time
that grows with the square of its lines, holding the worker and a CPU.

From the start button (automatic download of the data set's dates, PARALLEL
clips at a time, no combining) it prints, every 10 s, the clips recorded as
downloaded, the program's resident memory and the CPUs it kept busy over the
last 10 s. Once every clip is downloaded it waits until the program is quiet
(under a tenth of a CPU over 10 s: Qt let go of every worker). At the end:
the seconds until the first and the last clip was downloaded and until the
program was quiet, its peak memory (VmHWM), its CPU time until then, the
flooded answers the service sent, and the seconds that the stop hold and the
window's close took.

Usage: head_flood_bench.py --build BUILD [--lines 100000] [--hostile 3]
                           [--per-file] [--shots 6] [--clips 2] [--parallel 3]
                           [--timeout 1800] [--work DIR]
Run it pinned away from other work, e.g. taskset -c 2-7."""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import dataset_dates  # noqa: E402
from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import CLIP_DOWNLOADED, Program, Service, make_dataset  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402


def downloaded(program):
    rows = program.query("SELECT COUNT(*) FROM Clip WHERE Status = ?", (CLIP_DOWNLOADED,))
    return rows[0][0] if rows else 0


def flooded(service):
    return sum(1 for entry in service.journal_entries() if entry.get("fault"))


def run(args, work):
    dataset = make_dataset(os.path.join(work, "dataset"), args.shots, args.clips, 2)
    root = os.path.join(work, "program")
    shutil.rmtree(root, ignore_errors=True)
    program = Program(root, os.path.abspath(args.build))
    rule = ["--fault", "GET ftproot/*.MP4=head:%d@%d" % (args.lines, args.hostile)] if args.hostile else []
    service = Service(dataset, extra=rule).start()
    display = Display()
    clips = sum(len(shot["clips"]) for shot in service.dataset()["shots"])
    if args.per_file:
        for shot in service.dataset()["shots"]:
            for clip in shot["clips"]:
                if "PROXY" in clip["files"]:
                    path = clip["files"]["PROXY"]["path"]
                    service.admin("faults", {"rule": "GET %s=head:%d@1" % (path, args.lines)})
    try:
        program.configure_for(service, dataset_dates(service), auto_combine=False, parallel_clips=args.parallel)
        display.start(use_existing=os.environ.get("DISPLAY", ""))
        program.start(display)
        window = MainWindow(display, program)
        window.wait_shown(300)
        cpu_before = program.cpu_seconds()
        window.hold_button("downloading")
        began = time.monotonic()
        first = last = quiet = None
        window_cpu, window_start = program.cpu_seconds(), began
        while time.monotonic() - began < args.timeout:
            count = downloaded(program)
            now = time.monotonic()
            if count and first is None:
                first = now - began
            if count >= clips and last is None:
                last = now - began
            if now - window_start >= 10:
                cpu = program.cpu_seconds()
                busy = (cpu - window_cpu) / (now - window_start)
                print("%5.0f s  %2d of %d clips  %6.1f MB resident  %4.2f CPUs"
                      % (now - began, count, clips, program.rss_kib() / 1024, busy), flush=True)
                window_cpu, window_start = cpu, now
                if last is not None and busy < 0.1:
                    quiet = now - began
                    break
            time.sleep(0.2)
        wall = time.monotonic() - began
        cpu = program.cpu_seconds() - cpu_before
        result = {"first": first, "last": last, "quiet": quiet, "wall": wall, "cpu": cpu, "clips": clips,
                  "flooded": flooded(service), "count": downloaded(program)}
        began = time.monotonic()
        window.hold_button("stopped")
        result["stop"] = time.monotonic() - began
        began = time.monotonic()
        window.close()
        result["exit"] = program.wait(300)
        result["close"] = time.monotonic() - began
        result["peak"] = program.peak_kib / 1024
        return result
    finally:
        if program.running():
            program.kill()
        service.stop()
        display.stop()


def seconds(value):
    return "%.1f s" % value if value is not None else "not within the run"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--hostile", type=int, default=3)
    parser.add_argument("--per-file", action="store_true", help="the first answer of every clip file is flooded")
    parser.add_argument("--shots", type=int, default=6)
    parser.add_argument("--clips", type=int, default=2)
    parser.add_argument("--parallel", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=1800)
    parser.add_argument("--work")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="head-flood-bench-")
    r = run(args, work)
    print("%d-line heads on %s (%d sent), %d clips, %d at a time:"
          % (args.lines, "the first answer of every clip file" if args.per_file
             else "the first %d clip answers" % args.hostile, r["flooded"], r["clips"], args.parallel))
    print("  first clip downloaded after %s, the last after %s (%d of %d), quiet after %s"
          % (seconds(r["first"]), seconds(r["last"]), r["count"], r["clips"], seconds(r["quiet"])))
    print("  peak memory %.1f MB, CPU %.1f s over %.1f s (%.2f CPUs on average)"
          % (r["peak"], r["cpu"], r["wall"], r["cpu"] / r["wall"]))
    print("  stop hold %.1f s, close %.1f s, exit status %s" % (r["stop"], r["close"], r["exit"]))

if __name__ == "__main__":
    main()
