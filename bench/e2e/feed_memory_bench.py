#!/usr/bin/env python3
"""Memory of the whole program with a large shot feed (a benchmark, not a
test): the real trellick-lite under Xvfb (or $DISPLAY) against the simulated
service, with the same data set and timeline:

- normal: the service's own shot feed (once per build);
- large: page 1 of the shot feed carries ENTRIES more entries (the service's
  fault rule entries:N: copies of its shots that it does not have, sharing
  their icons) for BIG seconds from the start button, then the feed is normal
  again (RUNS times per build).

With --before, the build before runs beside BUILD at the same time, each with
a service of its own, so that both meet the same load (pairs). Downloading is
on (automatic download of the data set's dates). For each run it prints the
peak resident memory (VmHWM), the resident memory SETTLE seconds after the
feed became normal again, and the seconds that the stop hold and the window's
close took (a stop or close that does not end within its bound is reported
and the program killed; its memory figures stand); at the end the range of
each over the runs. It says whether each run read the large page (requests
naming the service's synthetic shots in its journal); only runs that did are
summed up. With --kill the program is killed once its settled
figure is taken (no stop or close timed).

Usage: feed_memory_bench.py --build BUILD [--before BUILD] [--runs 1]
                            [--entries 5000] [--big 120] [--settle 60]
                            [--kill] [--no-normal] [--work DIR]
Run it pinned away from other work, e.g. taskset -c 2-7."""

import argparse
import os
import re
import shutil
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import dataset_dates  # noqa: E402
from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import Program, Service, make_dataset  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402


def anonymous_kib(program):
    """The program's resident memory that no file backs (RssAnon): its heap,
    without the library pages that the system may have dropped meanwhile."""
    with open("/proc/%d/status" % program.process.pid) as f:
        for line in f:
            if line.startswith("RssAnon:"):
                return int(line.split()[1])
    return 0


# The numbers of the service's synthetic shots (fault rule entries:N) begin
# at 900001; a program knows them only from a large page that it read.
_SYNTHETIC_REQUEST = re.compile(r'"path": "rest/shots/9[0-9]{5}[/"]')
_LARGE_ANSWER = re.compile(r'"length": ([0-9]{7,})')


def page_read(service):
    """Whether the program read a large page, by the service's journal: the
    number of its requests naming a synthetic shot (0: it never read one),
    and how many pages of a million bytes or more the service answered."""
    with urllib.request.urlopen(service.url + "_admin/journal", timeout=120) as reply:
        text = reply.read().decode("utf-8", "replace")
    return len(_SYNTHETIC_REQUEST.findall(text)), len(_LARGE_ANSWER.findall(text))


def one_run(args, root, build, dataset, entries):
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    extra = ["--fault", "rest/shots/atom=entries:%d" % entries] if entries else []
    program = Program(root, build)
    service = Service(dataset, extra=extra).start()
    display = Display()
    try:
        program.configure_for(service, dataset_dates(service), auto_combine=False)
        display.start(use_existing=os.environ.get("DISPLAY", ""))
        program.start(display)
        window = MainWindow(display, program)
        window.wait_shown(300)
        window.hold_button("downloading")
        time.sleep(args.big)
        if entries:
            service.admin("faults", method="DELETE")
        time.sleep(args.settle)
        result = {"settled": program.rss_kib() / 1024.0, "anon": anonymous_kib(program) / 1024.0,
                  "stop": None, "close": None, "exit": None}
        result["synthetic"], result["large"] = page_read(service)
        if args.kill:
            program.kill()
            result["peak"] = program.peak_kib / 1024.0
            return result
        try:
            began = time.monotonic()
            window.hold_button("stopped")
            result["stop"] = time.monotonic() - began
            began = time.monotonic()
            window.close()
            result["exit"] = program.wait(300)
            result["close"] = time.monotonic() - began
        except Exception as error:  # noqa: BLE001 - the memory figures stand without the stop
            result["exit"] = repr(error)
            program.kill()
        result["peak"] = program.peak_kib / 1024.0
        return result
    finally:
        if program.running():
            program.kill()
        service.stop()
        display.stop()


def side_by_side(args, work, builds, dataset, entries, tag):
    """One run of each build at the same time; their results by name."""
    results = {}

    def run(name, build):
        try:
            results[name] = one_run(args, os.path.join(work, "%s-%s" % (name, tag)), build, dataset, entries)
        except Exception as error:  # noqa: BLE001 - one side's failure is reported, the other goes on
            results[name] = {"error": repr(error)}

    threads = [threading.Thread(target=run, args=item) for item in builds.items()]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return results


def show(name, what, entries, r):
    if "error" in r:
        print("%-6s %-6s entries %5d  failed: %s" % (name, what, entries, r["error"]), flush=True)
        return
    print("%-6s %-6s entries %5d  peak %6.1f MB  settled %6.1f MB (anonymous %6.1f MB)  stop %s s  close %s s"
          "  exit %s  large pages served %d, requests naming their shots %d (%s)"
          % (name, what, entries, r["peak"], r["settled"], r["anon"], seconds(r["stop"]), seconds(r["close"]),
             r["exit"], r["large"], r["synthetic"],
             "page read" if r["synthetic"] else ("no large page" if not entries else "PAGE NOT READ")), flush=True)


def seconds(value):
    return "%5.1f" % value if value is not None else "    -"


def span(values):
    values = [value for value in values if value is not None]
    return "%.1f–%.1f" % (min(values), max(values)) if values else "-"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--before")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--entries", type=int, default=5000)
    parser.add_argument("--big", type=float, default=120)
    parser.add_argument("--settle", type=float, default=60)
    parser.add_argument("--kill", action="store_true", help="kill the program after the settled figure")
    parser.add_argument("--normal", action=argparse.BooleanOptionalAction, default=True,
                        help="--no-normal: no normal run (nothing above it is printed)")
    parser.add_argument("--work")
    args = parser.parse_args()
    builds = {"now": os.path.abspath(args.build)}
    if args.before:
        builds["before"] = os.path.abspath(args.before)
    work = args.work or tempfile.mkdtemp(prefix="feed-memory-bench-")
    dataset = make_dataset(os.path.join(work, "dataset"), 6, 2, 1)

    normal = side_by_side(args, work, builds, dataset, 0, "normal") if args.normal else {name: {} for name in builds}
    for name in builds:
        if args.normal:
            show(name, "normal", 0, normal[name])
    large = {name: [] for name in builds}
    for index in range(args.runs):
        results = side_by_side(args, work, builds, dataset, args.entries, "large")
        for name in builds:
            show(name, "large", args.entries, results[name])
            if "error" not in results[name]:
                large[name].append(results[name])

    print("large feed over %d runs (goals: peak under 250 MB, settled within 20 MB of the normal run):"
          % args.runs)
    for name in builds:
        runs = [r for r in large[name] if r["synthetic"]]
        print("%-6s read the large page in %d of %d runs (only those are counted below)"
              % (name, len(runs), len(large[name])))
        base = normal[name].get("settled")
        above = [r["settled"] - base for r in runs] if base is not None else []
        base_anon = normal[name].get("anon")
        above_anon = [r["anon"] - base_anon for r in runs] if base_anon is not None else []
        print("%-6s peak %s MB  settled %s MB, above normal %s MB (anonymous %s MB, above normal %s MB)"
              "  stop %s s  close %s s"
              % (name, span([r["peak"] for r in runs]), span([r["settled"] for r in runs]), span(above),
                 span([r["anon"] for r in runs]), span(above_anon),
                 span([r["stop"] for r in runs]), span([r["close"] for r in runs])))


if __name__ == "__main__":
    main()
