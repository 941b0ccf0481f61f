"""Shared set-up of the whole-program tests: a private folder, a small data
set, the simulated service, a copy of the program with its own data
directory, an X display, and clean-up of all of them."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))

from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import (SHOT_COMBINED, Program, Service, check_database,  # noqa: E402,F401
                                  check_downloads, digest, end_started, make_dataset, wait_until)
from trellick_e2e.demo import all_combined, dataset_dates, published_shots  # noqa: E402,F401
from trellick_e2e.xwindow import Display  # noqa: E402


class Session:
    """One test's world. Use as a context manager; keep=True leaves the folder."""

    def __init__(self, name, shots=4, clips=2, seconds=1, dataset_extra=(), service_extra=()):
        parser = argparse.ArgumentParser()
        parser.add_argument("--build", required=True)
        parser.add_argument("--keep", action="store_true")
        args = parser.parse_args()
        self.build = os.path.abspath(args.build)
        self.keep = args.keep
        self.root = tempfile.mkdtemp(prefix="trellick-%s-" % name)
        self.shots_dir = os.path.join(self.root, "screenshots")
        self.dataset = make_dataset(os.path.join(self.root, "dataset"), shots, clips, seconds, dataset_extra)
        self.service_extra = list(service_extra)
        self.service = None
        self.program = None
        self.display = None
        self.failed = False

    def __enter__(self):
        self.service = Service(self.dataset, journal=os.path.join(self.root, "journal.jsonl"),
                               extra=self.service_extra).start()
        self.program = Program(self.root, self.build)
        self.display = Display()
        self.display.start(use_existing="")
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None:
            self.failed = True
            traceback.print_exception(kind, value, tb)
        # Every program the test started ends here, before its display.
        left = end_started()
        for name in left:
            print("ended a program left running: %s" % name)
        if self.service:
            self.service.stop()
        if self.display:
            self.display.stop()
        if self.failed:
            print("kept for inspection: %s" % self.root)
            log = self.program.log_text() if self.program else ""
            print("--- program log (last lines) ---")
            print("\n".join(log.splitlines()[-60:]))
        elif not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    def window(self):
        return MainWindow(self.display, self.program, self.shots_dir)

    def start_program(self, **env):
        self.program.start(self.display, env)
        window = self.window()
        window.wait_shown()
        return window

    def finish(self, window, numbers, when, timeout=300):
        """Waits until every shot is downloaded and combined, checks the
        files and the database, stops the downloads and closes the window."""
        wait_until(lambda: all_combined(self.program, numbers), timeout, what="every shot downloaded and combined")
        window.screenshot("combined")
        problems, _ = check_downloads(self.program, self.service, numbers)
        problems += check_database(self.program, numbers)
        self.check(not problems, "%s: %s" % (when, problems))
        window.hold_button("stopped")
        window.close()
        try:
            status = self.program.wait(120)
        except subprocess.TimeoutExpired:
            status = "none (still running 120 s after the close)"
        self.check(status == 0, "%s: the program did not end normally after the close: exit status %s" % (when, status))
        return not self.failed

    def check(self, condition, message):
        if not condition:
            self.failed = True
            print("FAILED: %s" % message)
        return condition


def run(test):
    """Runs test() and exits 0 when it passed."""
    try:
        passed = test()
    except Exception:
        traceback.print_exc()
        passed = False
    print("PASSED" if passed else "FAILED")
    sys.exit(0 if passed else 1)
