#!/usr/bin/env python3
"""Wake-ups and CPU of the idle program, and its first status page (a
benchmark, not a test): the real trellick-lite under Xvfb (or $DISPLAY)
against the simulated service, with SHOTS downloaded shots in its database
whose clip files are all on disk (as file_check_bench.py builds them).

Each build given (--build, and --base for the build before) runs ROUNDS
times, the builds taking turns (A B A B ...), each run from a copy of the
same prepared data directory:

- start to the first page of the status list, with the CPU seconds the
  program had used by then;
- downloading on (nothing left to download) and then off, each left to settle
  for SETTLE seconds and then watched for SECONDS seconds: the program's CPU
  (as % of one core), its wake-ups per second in all (context switches of
  every thread, those of threads that ended within the window included,
  counted by `perf stat` when it is there) and every thread's wake-ups per
  second (voluntary context switches, /proc/PID/task/TID/status) and CPU,
  by thread name.

Printed: one line per run and state, each thread's wake-ups per second
(median over the runs of a build) and the medians per build.

Usage: idle_bench.py --build BUILD [--base BUILD] [--work DIR] [--shots 10000]
                     [--rounds 3] [--settle 60] [--seconds 60] [--states on,off]
                     [--profile DIR]
--states on watches only downloading on (downloading is switched off before
the close in every case); --states none only the first page. --profile DIR
records every run's start to its first page with `perf record` (call graphs)
into DIR/<build>-<round>.data.
Run it pinned away from other work, e.g. taskset -c 6,7."""

import argparse
import os
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import dataset_dates  # noqa: E402
from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import Program, Service, make_dataset, wait_until  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402
from file_check_bench import download_and_grow  # noqa: E402

# The build before could leave its window's close waiting for an unrelated
# event once the program had gone quiet; such a run is ended after this long.
CLOSE_LIMIT = 60


def prepare(display, service, work, build, shots, interval):
    """A data directory whose program downloaded the data set, its database
    grown to `shots` downloaded shots; made once per work folder."""
    root = os.path.join(work, "prepared")
    done = os.path.join(root, "done")
    if os.path.exists(done):
        return root
    shutil.rmtree(root, ignore_errors=True)
    program = Program(root, build)
    try:
        download_and_grow(display, service, program, shots, interval)
    finally:
        if program.running():
            program.kill()
    with open(done, "w") as f:
        f.write(service.url)
    return root


def run_copy(prepared, work, name, build, url):
    """A program of `build` on a copy of the prepared data directory (the
    downloaded files stay where they are, shared), its rows named after the
    service's URL (its port may be another than the prepared one's: rows of
    another URL would be registered and downloaded anew)."""
    root = os.path.join(work, "run-" + name)
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    shutil.copytree(os.path.join(prepared, "program"), os.path.join(root, "program"), symlinks=True)
    for log in ("log",):
        shutil.rmtree(os.path.join(root, "program", log), ignore_errors=True)
    exe = os.path.join(build, "src", "Trellick.App.Qt", "trellick-lite")
    shutil.copy2(exe, os.path.join(root, "program", "trellick-lite"))
    program = Program(root, build)
    program.downloads = os.path.join(prepared, "downloads")
    with open(os.path.join(prepared, "done")) as f:
        prepared_url = f.read().strip()
    db = sqlite3.connect(program.database)
    for table in ("Shot", "Clip"):
        db.execute("UPDATE %s SET Name = replace(Name, ?, ?)" % table, (prepared_url.rstrip("/"), url.rstrip("/")))
    db.commit()
    db.close()
    return program


def thread_states(pid):
    """{thread id: (name, voluntary switches, involuntary switches, CPU ns)}."""
    states = {}
    folder = "/proc/%d/task" % pid
    for tid in os.listdir(folder):
        try:
            with open(os.path.join(folder, tid, "status")) as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
            with open(os.path.join(folder, tid, "schedstat")) as f:
                cpu = int(f.read().split()[0])
            # The program's unnamed threads carry its name, as its main (GUI) thread does.
            name = fields["Name"].strip()
            name = ("GUI " if int(tid) == pid else "unnamed ") + name if name == "trellick-lite" else name
            states[int(tid)] = (name, int(fields["voluntary_ctxt_switches"]),
                                int(fields["nonvoluntary_ctxt_switches"]), cpu)
        except (OSError, ValueError, KeyError):
            pass
    return states


def perf_switches(pid, seconds):
    """A running `perf stat` of the process's context switches, or None."""
    if shutil.which("perf") is None:
        return None
    return subprocess.Popen(["perf", "stat", "-x", ",", "-e", "context-switches", "-p", str(pid),
                             "--", "sleep", str(seconds)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)


def perf_result(process):
    if process is None:
        return None
    _, err = process.communicate()
    for line in err.splitlines():
        fields = line.split(",")
        if len(fields) > 2 and fields[2] == "context-switches":
            try:
                return int(fields[0])
            except ValueError:
                return None
    return None


def watch(program, seconds, profile=None):
    """Wake-ups and CPU of the program over `seconds`; with `profile`, the
    window recorded by `perf record` (call graphs) into that file."""
    pid = program.process.pid
    recorder = None
    if profile is not None:
        recorder = subprocess.Popen(["perf", "record", "-q", "-F", "999", "--call-graph", "dwarf,16384",
                                     "-o", profile, "-p", str(pid)],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    before = thread_states(pid)
    cpu = program.cpu_seconds()
    began = time.monotonic()
    perf = perf_switches(pid, seconds)
    time.sleep(seconds)
    after = thread_states(pid)
    span = time.monotonic() - began
    used = program.cpu_seconds() - cpu
    total = perf_result(perf)
    if recorder is not None:
        recorder.send_signal(signal.SIGINT)
        recorder.wait(60)
    threads = {}
    for tid, (name, vol, invol, ns) in after.items():
        _, vol0, invol0, ns0 = before.get(tid, (name, 0, 0, 0))
        entry = threads.setdefault(name, [0, 0, 0.0, 0])
        entry[0] += vol - vol0
        entry[1] += invol - invol0
        entry[2] += (ns - ns0) / 1e9
        entry[3] += 1
    summed = sum(v + i for v, i, _, _ in threads.values())
    return {
        "cpu": used / span * 100,
        "wakeups": (total if total is not None else summed) / span,
        "counted_by": "perf" if total is not None else "threads",
        "threads": {name: (v / span, i / span, c / span * 100, n) for name, (v, i, c, n) in threads.items()},
        "thread_count": len(after),
    }


def one_run(display, program, settle, seconds, states, profile=None, idle_profile=None):
    program.start(display)
    recorder = None
    try:
        if profile is not None:
            recorder = subprocess.Popen(["perf", "record", "-q", "-F", "999", "--call-graph", "dwarf,16384",
                                         "-o", profile, "-p", str(program.process.pid)],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = MainWindow(display, program)
        started = time.monotonic()
        window.wait_shown()
        wait_until(window.thumbnail_rows, 300, interval=0.05, what="the first page")
        first_page = time.monotonic() - started
        first_page_cpu = program.cpu_seconds()
        if recorder is not None:
            recorder.send_signal(signal.SIGINT)
            recorder.wait(60)
            recorder = None
        result = {"first_page": first_page, "first_page_cpu": first_page_cpu}
        if "on" in states:
            if not window.downloading():
                window.hold_button("downloading")
            time.sleep(settle)
            result["on"] = watch(program, seconds, idle_profile and idle_profile + "-on.data")
        # Downloading is off before the close.
        if window.downloading():
            window.hold_button("stopped")
        if "off" in states:
            time.sleep(settle)
            result["off"] = watch(program, seconds, idle_profile and idle_profile + "-off.data")
        closed = time.monotonic()
        window.close()
        try:
            program.wait(CLOSE_LIMIT)
            result["close"] = time.monotonic() - closed
        except subprocess.TimeoutExpired:
            result["close"] = None
        return result
    finally:
        if recorder is not None:
            recorder.kill()
            recorder.wait()
        if program.running():
            program.kill()


def thread_lines(result, state):
    """The run's threads by wake-ups, most first."""
    rows = sorted(result[state]["threads"].items(), key=lambda item: -item[1][0])
    return ["    %-18s %6.1f wake-ups/s (+%.1f involuntary), %5.2f %% CPU%s" %
            (name, v, i, c, " (%d threads)" % n if n > 1 else "") for name, (v, i, c, n) in rows if v + i + c > 0]


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--base", default=None)
    parser.add_argument("--work", default=None)
    parser.add_argument("--shots", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--settle", type=int, default=60)
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--interval", type=int, default=60)
    parser.add_argument("--states", default="on,off",
                        help="which of downloading on and off to watch, in this order: on,off, on, off or none")
    parser.add_argument("--profile", default=None, metavar="DIR",
                        help="record each run from its start to the first page with perf (call graphs) into "
                             "DIR/<build>-<round>.data; its figures then include perf's cost")
    parser.add_argument("--profile-idle", default=None, metavar="DIR",
                        help="record each watched window with perf (call graphs) into "
                             "DIR/<build>-<round>-<state>.data; its figures then include perf's cost")
    args = parser.parse_args()
    states = [s for s in ("on", "off") if s in args.states.split(",")]
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="trellick-idle-bench-"))
    os.makedirs(work, exist_ok=True)
    builds = [("ours", os.path.abspath(args.build))]
    if args.base:
        builds.append(("base", os.path.abspath(args.base)))

    dataset = os.path.join(work, "dataset")
    if not os.path.exists(os.path.join(dataset, "dataset.json")):
        make_dataset(dataset, 4, 2, 2)
    results = {name: [] for name, _ in builds}
    with Display() as display:
        service = Service(dataset).start()
        try:
            prepared = prepare(display, service, work, builds[0][1], args.shots, args.interval)
            for round_ in range(args.rounds):
                order = builds if round_ % 2 == 0 else builds[::-1]
                for name, build in order:
                    program = run_copy(prepared, work, name, build, service.url)
                    # The service's port may differ from the prepared one's.
                    program.configure_for(service, dataset_dates(service), auto_combine=False,
                                          interval=args.interval)
                    load = load_average()
                    profile = None
                    if args.profile:
                        os.makedirs(args.profile, exist_ok=True)
                        profile = os.path.join(os.path.abspath(args.profile), "%s-%d.data" % (name, round_ + 1))
                    idle_profile = None
                    if args.profile_idle:
                        os.makedirs(args.profile_idle, exist_ok=True)
                        idle_profile = os.path.join(os.path.abspath(args.profile_idle), "%s-%d" % (name, round_ + 1))
                    result = one_run(display, program, args.settle, args.seconds, states, profile, idle_profile)
                    result["load"] = load + " / " + load_average()
                    results[name].append(result)
                    print("%s round %d (load %s): first page %.2f s (%.2f s CPU)%s" %
                          (name, round_ + 1, result["load"], result["first_page"], result["first_page_cpu"],
                           "".join("; %s %.2f %% CPU %.1f wake-ups/s" % (state, result[state]["cpu"],
                                                                        result[state]["wakeups"])
                                   for state in states)), flush=True)
                    for state in states:
                        print("  downloading %s:\n%s" % (state, "\n".join(thread_lines(result, state))))
                    print("  close: %s" % ("%.1f s" % result["close"] if result["close"] is not None else
                                           "not ended after %d s, killed" % CLOSE_LIMIT), flush=True)
        finally:
            service.stop()

    for state in states:
        print("\ndownloading %s: wake-ups per second by thread (voluntary; involuntary; CPU %% of one core), "
              "medians" % state)
        names = sorted({n for runs in results.values() for r in runs for n in r[state]["threads"]})
        for thread in names:
            cells = []
            for name, _ in builds:
                rows = [r[state]["threads"].get(thread, (0, 0, 0, 0)) for r in results[name]]
                cells.append("%s %6.1f; %5.1f; %5.2f %% (x%d)" % (
                    name, statistics.median(v for v, _, _, _ in rows), statistics.median(i for _, i, _, _ in rows),
                    statistics.median(c for _, _, c, _ in rows), max(n for _, _, _, n in rows)))
            print("  %-24s %s" % (thread, "   ".join(cells)))
    print("\nmedians per build:")
    for name, _ in builds:
        runs = results[name]
        print("  %s: first page %.2f s (%.2f s CPU)%s (%s)" % (
            name, statistics.median(r["first_page"] for r in runs),
            statistics.median(r["first_page_cpu"] for r in runs),
            "".join("; %s %.2f %% CPU (%.2f-%.2f), %.1f wake-ups/s (%.1f-%.1f)" % (
                state, statistics.median(r[state]["cpu"] for r in runs), min(r[state]["cpu"] for r in runs),
                max(r[state]["cpu"] for r in runs), statistics.median(r[state]["wakeups"] for r in runs),
                min(r[state]["wakeups"] for r in runs), max(r[state]["wakeups"] for r in runs)) for state in states),
            runs[0][states[0]]["counted_by"] if states else "-"))
    print("work folder: %s" % work)


if __name__ == "__main__":
    main()
