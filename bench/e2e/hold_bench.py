#!/usr/bin/env python3
"""Holds of the start/stop button while thousands of shots are listed, and the
window's thread's longest stall (a benchmark, not a test): the real
trellick-lite under Xvfb (or $DISPLAY) against the simulated service whose
first shot-feed page carries ENTRIES more entries (the fault rule entries:N),
automatic download of the data set's dates on, so that every start sends
thousands of status changes to the window.

Each build given (--build, and --base for the build before) runs ROUNDS
times, the builds taking turns (ours, base, base, ours, ...). A run: start
with the GUI thread's lateness probe preloaded (build/bench/libgui-lateness-
probe.so, from --build), the window drawn, SETTLE seconds for the page, then
HOLDS holds of the button as a user makes them: the pointer on the button,
the left button pressed, held 2.6 s by the clock, released. A hold is taken
when the button shows the other document (start <-> stop) within
TAKEN_WITHIN seconds of the release; a hold that is not taken is a lost one,
and the next hold asks for the same switch again. PAUSE seconds pass after
each hold. The probe's 10 ms timer reports how late its ticks came and how
much processor time the window's thread used meanwhile: from the window
drawn to the last hold, the longest lateness, the most processor time in one
late tick (the thread's own work, the rest of a stall being waits and other
threads on the processors), the ticks 100 ms late or more and those with
100 ms of processor time or more; and the longest lateness while a button
was held. With the probe's stall sampler (bench/lateness/StallSampler.h)
every stall of 100 ms or more is told apart as waiting for a processor
(the thread runnable) or sleeping in the kernel, and the stacks of the
sleeping ones are printed with the project's frames named (addr2line), so
that a lock or a database wait of the window's thread shows where it is.

Usage: hold_bench.py --build BUILD [--base BUILD] [--entries 5000]
                     [--holds 20] [--rounds 1] [--settle 20] [--pause 5] [--work DIR]
Run it pinned away from other work, e.g. taskset -c 6,7."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import dataset_dates  # noqa: E402
from trellick_e2e.mainwindow import HOLD_SECONDS, MainWindow  # noqa: E402
from trellick_e2e.program import Program, Service, make_dataset  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402

TAKEN_WITHIN = 30
CLOSE_LIMIT = 120


def read_lateness(path):
    """[(monotonic seconds, milliseconds late, milliseconds on a CPU)] of the
    ticks the probe reported."""
    ticks = []
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3:
                    ticks.append(tuple(float(part) for part in parts))
    return ticks


SYSCALLS = {0: "read", 1: "write", 7: "poll", 17: "pread64", 18: "pwrite64", 23: "select", 74: "fsync",
            75: "fdatasync", 202: "futex", 230: "clock_nanosleep", 232: "epoll_wait", 270: "pselect6",
            271: "ppoll"}


def read_stalls(path):
    """([stall dicts], [stack dicts]) of the stall sampler's file."""
    stalls, stacks = [], []
    if not os.path.exists(path):
        return stalls, stacks
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "stall":
                fields = dict(p.split("=", 1) for p in parts[3:])
                stalls.append({"end": float(parts[1]), "ms": float(parts[2]), "samples": int(fields["samples"]),
                               "runnable": int(fields["runnable"]), "stacks": []})
            elif parts[0] == "stack":
                fields = dict(p.split("=", 1) for p in parts[3:])
                call = fields.get("syscall", "-")
                stacks.append({"time": float(parts[1]), "gap": float(parts[2]), "state": fields.get("state", "?"),
                               "syscall": SYSCALLS.get(int(call), call) if call.isdigit() else call,
                               "frames": []})
            elif parts[0] == "frame" and stacks:
                stacks[-1]["frames"].append((parts[1], parts[2], parts[3] if len(parts) > 3 else "-"))
    # Each stack belongs to the stall that ends after it.
    for stack in stacks:
        for stall in stalls:
            if stall["end"] - stall["ms"] / 1000.0 <= stack["time"] <= stall["end"]:
                stall["stacks"].append(stack)
                break
    return stalls, stacks


def symbolize(stacks, roots):
    """{(module, offset): name} for the frames: addr2line for the project's
    modules (under one of roots), the dynamic symbol (demangled) for the rest."""
    names = {}
    wanted = {}
    symbols = set()
    for stack in stacks:
        for module, offset, symbol in stack["frames"]:
            if any(module.startswith(root) for root in roots):
                wanted.setdefault(module, set()).add(offset)
            elif symbol != "-":
                symbols.add(symbol)
    for module, offsets in wanted.items():
        offsets = sorted(offsets)
        out = subprocess.run(["addr2line", "-f", "-C", "-e", module] + ["0x" + o for o in offsets],
                             capture_output=True, text=True).stdout.splitlines()
        for i, offset in enumerate(offsets):
            function = out[2 * i] if 2 * i < len(out) else "?"
            place = os.path.basename(out[2 * i + 1]) if 2 * i + 1 < len(out) else "?"
            names[(module, offset)] = "%s (%s)" % (function, place)
    demangled = subprocess.run(["c++filt"], input="\n".join(sorted(symbols)), capture_output=True,
                               text=True).stdout.splitlines() if symbols else []
    plain = dict(zip(sorted(symbols), demangled))
    for stack in stacks:
        for module, offset, symbol in stack["frames"]:
            if (module, offset) not in names:
                names[(module, offset)] = "%s [%s]" % (plain.get(symbol, "?"), os.path.basename(module))
    return names


def wait_site(stack, names, roots, depth=4):
    """The innermost frames of a stack down to and past its first frame of
    the project's."""
    shown = []
    for module, offset, _ in stack["frames"]:
        shown.append(names.get((module, offset), "?"))
        if any(module.startswith(root) for root in roots):
            depth -= 1
            if depth == 0:
                break
    return shown


def report_stalls(stalls, stacks, roots, shown, limit_ms=100.0):
    names = symbolize(stacks, roots)
    long_ones = [s for s in stalls if s["ms"] >= limit_ms]
    sleeping = [s for s in long_ones if s["samples"] and s["samples"] - s["runnable"] > s["runnable"]]
    print("     stalls >= %.0f ms: %d, mostly sleeping %d, mostly runnable %d"
          % (limit_ms, len(long_ones), len(sleeping), len(long_ones) - len(sleeping)))
    for stall in long_ones:
        print("     stall at %+.1f s: %.0f ms, runnable in %d of %d looks"
              % (stall["end"] - shown, stall["ms"], stall["runnable"], stall["samples"]))
        for stack in stall["stacks"]:
            print("       at %.0f ms: %s, %s" % (stack["gap"], "runnable" if stack["state"] == "R" else
                                                 "sleeping (%s)" % stack["state"], stack["syscall"]))
            for name in wait_site(stack, names, roots):
                print("         " + name)


def worst(ticks, begin, end, field=1):
    # A tick's lateness is the stall that ended with it.
    return max([tick[field] for tick in ticks if begin <= tick[0] and tick[0] - tick[1] / 1000.0 <= end] or [0.0])


def user_hold(display, window, centre):
    """Press, 2.6 s by the clock, release; the times of both."""
    display.move(*centre)
    time.sleep(0.3)
    pressed = time.monotonic()
    display.xdotool("mousedown", 1)
    try:
        time.sleep(HOLD_SECONDS)
    finally:
        display.xdotool("mouseup", 1)
    released = time.monotonic()
    display.move(window.frame[0] + 5, window.frame[1] + window.frame[3] - 5)
    return pressed, released


def one_run(args, work, dataset, build, probe, name):
    root = os.path.join(work, "run-" + name)
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    lateness = os.path.join(root, "lateness.txt")
    stall_file = os.path.join(root, "stalls.txt")
    service = Service(dataset, extra=["--fault", "rest/shots/atom=entries:%d" % args.entries]).start()
    program = Program(root, build)
    program.configure_for(service, dataset_dates(service), auto_combine=False)
    display = Display()
    display.start(use_existing=os.environ.get("DISPLAY", ""))
    holds = []
    try:
        program.start(display, extra_env={"LD_PRELOAD": probe, "TRELLICK_LATENESS_FILE": lateness,
                                          "TRELLICK_STALL_FILE": stall_file})
        window = MainWindow(display, program)
        window.wait_shown(300)
        shown = time.monotonic()
        time.sleep(args.settle)
        centre = window.button_centre()
        for _ in range(args.holds):
            was = window.downloading()
            pressed, released = user_hold(display, window, centre)
            taken = False
            while time.monotonic() < released + TAKEN_WITHIN:
                now = window.shows_stop()
                if now is not None and now != was:
                    taken = True
                    break
                time.sleep(0.2)
            holds.append({"pressed": pressed, "released": released, "taken": taken,
                          "after": time.monotonic() - released if taken else float("inf")})
            time.sleep(args.pause)
        ended = time.monotonic()
        if window.downloading():
            window.hold_button("stopped")
        window.close()
        try:
            program.wait(CLOSE_LIMIT)
        except Exception:  # noqa: BLE001 - a close that does not end is a result
            program.kill()
    finally:
        if program.running():
            program.kill()
        service.stop()
        display.stop()
    ticks = read_lateness(lateness)
    stalls, stacks = read_stalls(stall_file)
    during = [worst(ticks, h["pressed"], h["released"]) for h in holds]
    seen = [tick for tick in ticks if shown <= tick[0] <= ended]
    return {"taken": sum(h["taken"] for h in holds), "holds": len(holds),
            "longest": worst(ticks, shown, ended), "work": worst(ticks, shown, ended, 2),
            "over100": sum(1 for tick in seen if tick[1] >= 100.0),
            "work100": sum(1 for tick in seen if tick[2] >= 100.0),
            "during": max(during or [0.0]), "lost_during": [d for d, h in zip(during, holds) if not h["taken"]],
            "after": sorted(h["after"] for h in holds if h["taken"]), "peak": program.peak_kib / 1024.0,
            "stalls": stalls, "stacks": stacks, "shown": shown, "roots": [build, program.directory]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--base")
    parser.add_argument("--entries", type=int, default=5000)
    parser.add_argument("--holds", type=int, default=20)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--settle", type=float, default=20)
    parser.add_argument("--pause", type=float, default=5)
    parser.add_argument("--work")
    args = parser.parse_args()
    probe = os.path.join(os.path.abspath(args.build), "bench", "libgui-lateness-probe.so")
    if not os.path.exists(probe):
        sys.exit("no lateness probe at %s: build the target gui-lateness-probe" % probe)
    builds = {"ours": os.path.abspath(args.build)}
    if args.base:
        builds["base"] = os.path.abspath(args.base)
    work = args.work or tempfile.mkdtemp(prefix="hold-bench-")
    dataset = make_dataset(os.path.join(work, "dataset"), 6, 2, 1)
    order = []
    for round_ in range(args.rounds):
        order.extend(list(builds) if round_ % 2 == 0 else list(reversed(list(builds))))
    for index, name in enumerate(order):
        r = one_run(args, work, dataset, builds[name], probe, "%s-%d" % (name, index))
        after = r["after"]
        print("%-4s entries %5d  holds taken %2d of %2d  longest stall %6.0f ms  most work in one %5.0f ms  "
              "ticks >= 100 ms late %4d, with >= 100 ms of work %3d  longest during a hold %6.0f ms (lost holds: %s)  "
              "taken after release %s  peak %6.1f MB"
              % (name, args.entries, r["taken"], r["holds"], r["longest"], r["work"], r["over100"], r["work100"],
                 r["during"],
                 ", ".join("%.0f ms" % d for d in r["lost_during"]) or "none",
                 "%.1f-%.1f s" % (after[0], after[-1]) if after else "-", r["peak"]), flush=True)
        report_stalls(r["stalls"], r["stacks"], r["roots"], r["shown"])
        sys.stdout.flush()


if __name__ == "__main__":
    main()
