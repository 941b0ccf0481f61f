#!/usr/bin/env python3
"""Memory of the whole program with a large shot feed (a benchmark, not a
test): the real trellick-lite under Xvfb (or $DISPLAY) against the simulated
service, twice with the same data set and timeline:

- normal: the service's own shot feed;
- large: page 1 of the shot feed carries ENTRIES more entries (the service's
  fault rule entries:N: copies of its shots that it does not have, sharing
  their icons) for BIG seconds from the start button, then the feed is normal
  again.

Downloading is on (automatic download of the data set's dates). For each run
it prints the peak resident memory (VmHWM), the resident memory SETTLE
seconds after the feed became normal again, and the seconds that the stop hold
and the window's close took.

Usage: feed_memory_bench.py --build BUILD [--entries 5000] [--big 120]
                            [--settle 60] [--work DIR]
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
from trellick_e2e.program import Program, Service, make_dataset  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402


def one_run(args, work, dataset, entries):
    root = os.path.join(work, "large" if entries else "normal")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    extra = ["--fault", "rest/shots/atom=entries:%d" % entries] if entries else []
    service = Service(dataset, extra=extra).start()
    program = Program(root, args.build)
    program.configure_for(service, dataset_dates(service), auto_combine=False)
    display = Display()
    display.start(use_existing=os.environ.get("DISPLAY", ""))
    try:
        program.start(display)
        window = MainWindow(display, program)
        window.wait_shown(300)
        window.hold_button("downloading")
        time.sleep(args.big)
        if entries:
            service.admin("faults", method="DELETE")
        time.sleep(args.settle)
        settled = program.rss_kib() / 1024.0
        began = time.monotonic()
        window.hold_button("stopped")
        stop_s = time.monotonic() - began
        began = time.monotonic()
        window.close()
        code = program.wait(300)
        close_s = time.monotonic() - began
        return {"peak": program.peak_kib / 1024.0, "settled": settled, "stop": stop_s, "close": close_s,
                "exit": code}
    finally:
        if program.running():
            program.kill()
        service.stop()
        display.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--entries", type=int, default=5000)
    parser.add_argument("--big", type=float, default=120)
    parser.add_argument("--settle", type=float, default=60)
    parser.add_argument("--work")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    work = args.work or tempfile.mkdtemp(prefix="feed-memory-bench-")
    dataset = make_dataset(os.path.join(work, "dataset"), 6, 2, 1)
    results = {}
    for name, entries in (("normal", 0), ("large", args.entries)):
        results[name] = one_run(args, work, dataset, entries)
        r = results[name]
        print("%-6s entries %5d  peak %6.1f MB  settled %6.1f MB  stop %5.1f s  close %5.1f s  exit %s"
              % (name, entries, r["peak"], r["settled"], r["stop"], r["close"], r["exit"]), flush=True)
    print("settled difference %.1f MB (goal: within 20 MB); large peak %.1f MB (goal: under 250 MB)"
          % (results["large"]["settled"] - results["normal"]["settled"], results["large"]["peak"]))


if __name__ == "__main__":
    main()
