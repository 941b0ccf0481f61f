#!/usr/bin/env python3
"""The stop hold and the window's close with a large shot feed (a benchmark,
not a test): the real trellick-lite under Xvfb (or $DISPLAY) against the
simulated service whose first shot-feed page carries ENTRIES more entries
(the fault rule entries:N) the whole time, downloading on (automatic
download of the data set's dates).

Each build given (--build, and --base for the build before) runs ROUNDS
times, the builds taking turns (ours, base, base, ours, ...). A run: start,
the start button held, SETTLE seconds, the stop button held (timed from the
press to the start button drawn again: the hold itself, about 2.6 s after
the ring shows the press, the looks at the screen and the stop; a stop not
shown two minutes after the hold is ended with a kill and reported as inf;
"after release" is the part from the release to the first look that finds
the start button, each look a grab of the screen), then the window closed (timed to the program's end;
a close that has not ended within CLOSE_LIMIT seconds is ended with a kill
and reported).
Right after the stop the drawer menu is opened and timed, a look at whether
the window answers while the statuses are reset.

Usage: stop_hold_bench.py --build BUILD [--base BUILD] [--entries 5000]
                          [--rounds 3] [--settle 30] [--fault RULE]... [--work DIR]
--entries 0 leaves the large page out; --fault 'rest/shots/atom=delay:8000'
answers every shot-feed page 8 s late.
Run it pinned away from other work, e.g. taskset -c 6,7."""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import dataset_dates  # noqa: E402
from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import Program, Service, make_dataset  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402

CLOSE_LIMIT = 120


def one_run(args, work, dataset, build, name):
    root = os.path.join(work, "run-" + name)
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    # The first rule that matches a request acts: the faults given come before the large page.
    rules = list(args.fault) + (["rest/shots/atom=entries:%d" % args.entries] if args.entries > 0 else [])
    service = Service(dataset, extra=[word for rule in rules for word in ("--fault", rule)]).start()
    program = Program(root, build)
    program.configure_for(service, dataset_dates(service), auto_combine=False)
    display = Display()
    display.start(use_existing=os.environ.get("DISPLAY", ""))
    try:
        program.start(display)
        window = MainWindow(display, program)
        window.wait_shown(300)
        window.hold_button("downloading")
        time.sleep(args.settle)
        began = time.monotonic()
        try:
            after_release = window.hold_button("stopped")
        except TimeoutError:  # a stop that does not end is a result
            return {"stop": float("inf"), "release": float("inf"), "drawer": float("nan"), "close": float("nan"),
                    "exit": "stop not ended, killed", "peak": program.peak_kib / 1024.0}
        stop_s = time.monotonic() - began
        began = time.monotonic()
        try:
            window.open_panel("downloaded")
            drawer_s = time.monotonic() - began
        except (TimeoutError, RuntimeError):
            drawer_s = float("nan")
        began = time.monotonic()
        window.close()
        try:
            code = program.wait(CLOSE_LIMIT)
        except Exception:  # noqa: BLE001 - a close that does not end is a result
            code = "killed after %d s" % CLOSE_LIMIT
        close_s = time.monotonic() - began
        return {"stop": stop_s, "release": after_release, "drawer": drawer_s, "close": close_s, "exit": code, "peak": program.peak_kib / 1024.0}
    finally:
        if program.running():
            program.kill()
        service.stop()
        display.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--base")
    parser.add_argument("--entries", type=int, default=5000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--settle", type=float, default=30)
    parser.add_argument("--fault", action="append", default=[], help="a further fault rule of the service")
    parser.add_argument("--work")
    args = parser.parse_args()
    builds = {"ours": os.path.abspath(args.build)}
    if args.base:
        builds["base"] = os.path.abspath(args.base)
    work = args.work or tempfile.mkdtemp(prefix="stop-hold-bench-")
    dataset = make_dataset(os.path.join(work, "dataset"), 6, 2, 1)
    order = []
    for round_ in range(args.rounds):
        order.extend(list(builds) if round_ % 2 == 0 else list(reversed(list(builds))))
    results = {name: [] for name in builds}
    for index, name in enumerate(order):
        r = one_run(args, work, dataset, builds[name], "%s-%d" % (name, index))
        results[name].append(r)
        print("%-4s entries %5d  stop hold %5.1f s  after release %4.1f s  drawer %5.1f s  close %5.1f s  "
              "peak %6.1f MB  exit %s" % (name, args.entries, r["stop"], r["release"], r["drawer"], r["close"],
                                          r["peak"], r["exit"]), flush=True)
    for name, runs in results.items():
        print("%-4s median: stop hold %5.1f s (%.1f-%.1f)  after release %4.1f s (%.1f-%.1f)  drawer %5.1f s  "
              "close %5.1f s (%.1f-%.1f)"
              % (name, statistics.median(r["stop"] for r in runs), min(r["stop"] for r in runs),
                 max(r["stop"] for r in runs), statistics.median(r["release"] for r in runs),
                 min(r["release"] for r in runs), max(r["release"] for r in runs),
                 statistics.median(r["drawer"] for r in runs),
                 statistics.median(r["close"] for r in runs), min(r["close"] for r in runs),
                 max(r["close"] for r in runs)))


if __name__ == "__main__":
    main()
