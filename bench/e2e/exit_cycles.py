#!/usr/bin/env python3
"""Start, download, stop and close the real program again and again (a stress
run, not a test) and count the runs that do not end normally: a crash at exit
shows as a signal in the exit status. Each cycle starts the program on the
same data directory, holds the start button, waits until a shot is recorded
as downloaded (or a few seconds), holds the stop button and closes the
window. Run several at once, each with its own --work, to load the machine.

Usage: exit_cycles.py --build BUILD --cycles N [--work DIR]"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "e2e"))
from trellick_e2e.demo import dataset_dates  # noqa: E402
from trellick_e2e.mainwindow import MainWindow  # noqa: E402
from trellick_e2e.program import Program, Service, make_dataset  # noqa: E402
from trellick_e2e.xwindow import Display  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--cycles", type=int, default=100)
    parser.add_argument("--work")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="exit-cycles-")
    dataset = make_dataset(os.path.join(work, "dataset"), 4, 2, 1)
    service = Service(dataset).start()
    program = Program(work, os.path.abspath(args.build))
    program.configure_for(service, dataset_dates(service), auto_combine=False)
    display = Display()
    display.start(use_existing="")
    bad = []
    try:
        for cycle in range(1, args.cycles + 1):
            program.start(display)
            window = MainWindow(display, program)
            try:
                window.wait_shown(300)
                window.hold_button("downloading")
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and not program.shot_states():
                    time.sleep(0.5)
                window.hold_button("stopped")
                window.close()
                code = program.wait(300)
            except Exception as failure:  # a window that did not answer counts as a bad run
                code = "stuck (%s)" % failure
                if program.running():
                    program.kill()
            if code != 0:
                bad.append((cycle, code))
            print("cycle %d: exit %s" % (cycle, code), flush=True)
    finally:
        if program.running():
            program.kill()
        service.stop()
        display.stop()
    print("%d cycles, %d not ending normally: %s" % (args.cycles, len(bad), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
