"""The demo: the simulated service with its demo data set, a data directory
whose user configuration points at it, and trellick-lite. With a display the
window is the user's; without one it runs under Xvfb and is driven through
the whole journey, with a screenshot of each stage."""

import argparse
import datetime
import errno
import fcntl
import os
import shutil
import sys
import time

from .mainwindow import MainWindow
from .program import (SHOT_COMBINED, Program, Service, check_database, check_downloads, end_started,
                      make_dataset, wait_until)
from .xwindow import Display


def dataset_dates(service):
    """First and last upload day of the data set, as the settings write them."""
    days = sorted(datetime.datetime.fromisoformat(shot["uploaded"]).strftime("%Y/%m/%d")
                  for shot in service.dataset()["shots"])
    return days[0], days[-1]


def published_shots(service):
    return sorted(shot["number"] for shot in service.dataset()["shots"] if shot.get("published"))


def all_combined(program, numbers):
    states = program.shot_states()
    return all(states.get(n, (None,))[0] == SHOT_COMBINED for n in numbers)


LOCK_NAME = "demo.lock"
IN_USE = 75  # exit status when another demo holds the folder (EX_TEMPFAIL)


class FolderInUse(Exception):
    pass


def lock_work_folder(work):
    """Holds WORK/demo.lock (flock) for as long as the returned file stays
    open, so that a second demo on the same folder stops before it deletes
    anything. Raises FolderInUse, naming the holder, when the lock is taken."""
    os.makedirs(work, exist_ok=True)
    lock = open(os.path.join(work, LOCK_NAME), "a+")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError as e:
        if e.errno not in (errno.EAGAIN, errno.EACCES):
            raise
        lock.seek(0)
        holder = lock.read().strip() or "unknown"
        lock.close()
        raise FolderInUse("%s is in use by another demo (process %s): wait for it to end, or give this one "
                          "a folder of its own with DEMO_DIR (scripts/demo) or --work" % (work, holder))
    lock.seek(0)
    lock.truncate()
    lock.write("%d\n" % os.getpid())
    lock.flush()
    return lock


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="build directory")
    parser.add_argument("--work", required=True, help="folder for the data set, the program and the pictures")
    parser.add_argument("--shots", type=int, default=12)
    parser.add_argument("--clips", type=int, default=2)
    parser.add_argument("--seconds", type=int, default=4)
    parser.add_argument("--timeout", type=int, default=600, help="seconds allowed for the downloads")
    args = parser.parse_args(argv)

    work = os.path.abspath(args.work)
    try:
        lock = lock_work_folder(work)  # noqa: F841 (held until the demo ends)
    except FolderInUse as e:
        print("demo: %s" % e, file=sys.stderr)
        return IN_USE
    for stale in ("program", "downloads", "xdg-data", "runtime", "screenshots", "program.stderr"):
        path = os.path.join(work, stale)
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)

    print("making the demo data set (%d shots) ..." % args.shots, flush=True)
    dataset = make_dataset(os.path.join(work, "dataset"), args.shots, args.clips, args.seconds)
    service = Service(dataset, journal=os.path.join(work, "journal.jsonl")).start()
    print("simulated service: %s (user %s, password %s)" % (service.url, service.user, service.password))
    program = Program(work, args.build)
    dates = dataset_dates(service)
    program.configure_for(service, dates, auto_combine=True)
    print("data directory: %s" % program.data)
    print("download folder: %s" % program.downloads)
    try:
        if os.environ.get("DISPLAY"):
            return run_shown(program)
        return run_driven(program, service, os.path.join(work, "screenshots"), args.timeout)
    finally:
        for name in end_started():
            print("ended a program left running: %s" % name)
        service.stop()


def run_shown(program):
    """The user's own session: the window is theirs until they close it."""
    print("starting trellick-lite; hold the start button for two seconds to download "
          "(automatic download is on for the data set's dates)", flush=True)
    program.start(Display())
    code = program.wait(timeout=None)
    print("trellick-lite ended with %d; peak memory %.1f MB" % (code, program.peak_kib / 1024))
    return code


def run_driven(program, service, shots_dir, timeout):
    numbers = published_shots(service)
    with Display() as display:
        print("no display: running under Xvfb %s, pictures in %s" % (display.name, shots_dir), flush=True)
        started = time.monotonic()
        program.start(display)
        window = MainWindow(display, program, shots_dir)
        window.wait_shown()
        shown = time.monotonic()
        window.screenshot("started")
        window.hold_button("downloading")
        download_start = time.monotonic()
        halfway = []

        def done():
            if not halfway and program.shot_states():
                halfway.append(window.screenshot("downloading"))
            return all_combined(program, numbers)
        wait_until(done, timeout, interval=0.5, what="every shot downloaded and combined")
        download_end = time.monotonic()
        window.screenshot("all-combined")
        window.open_panel("downloaded")
        window.shown_rows(len(numbers), timeout=60)
        window.screenshot("downloaded-list")
        window.hold_button("stopped")
        window.close()
        code = program.wait(timeout=120)
        ended = time.monotonic()

    problems, counted = check_downloads(program, service, numbers)
    problems += check_database(program, numbers)
    if code != 0:
        problems.append("trellick-lite ended with %d" % code)
    seconds = download_end - download_start
    print()
    print("summary")
    print("  shots downloaded and combined: %d (%s)" % (len(numbers), ", ".join(map(str, numbers))))
    print("  files equal to the served bytes: %d, %d bytes" % (counted["files"], counted["bytes"]))
    print("  combined and other files: %d" % len(counted["other"]))
    print("  window shown after: %.1f s" % (shown - started))
    print("  download and combine: %.1f s (%.2f MB/s)" % (seconds, counted["bytes"] / 1e6 / max(seconds, 1e-3)))
    print("  whole run: %.1f s" % (ended - started))
    print("  peak memory: %.1f MB" % (program.peak_kib / 1024))
    print("  screenshots: %s" % shots_dir)
    for problem in problems:
        print("  PROBLEM: %s" % problem)
    print("result: %s" % ("every file equals the served bytes" if not problems else "FAILED"))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
