#!/usr/bin/env python3
"""The harness ends every program that a test started, whatever the test's
outcome, and names those it had to end: here an instance that stays while
the test starts the program again (stopped, so that it answers no SIGTERM
and keeps its single-instance mark), the restart refused because of it."""

import contextlib
import io
import os
import shutil
import signal

from e2e_support import Session, run, wait_until
from trellick_e2e.program import copy_processes


def left_program():
    passed = True
    for failing in (True, False):
        outcome = "a failing test" if failing else "a passing test"
        executable = root = None
        first = 0
        output = io.StringIO()
        try:
            with contextlib.redirect_stdout(output), Session("left") as s:
                root = s.root
                executable = s.program.executable
                first = s.start_program().program.process.pid
                os.kill(first, signal.SIGSTOP)
                s.program.start(s.display)
                wait_until(lambda: not s.program.running(), 60, what="the refusal of the second start")
                if failing:
                    raise AssertionError("the test's own failure")
        except AssertionError:
            pass
        # Kept by the harness for a failed test: here the failure is the point.
        if root:
            shutil.rmtree(root, ignore_errors=True)
        if not first:
            print("FAILED: %s started no program:\n%s" % (outcome, output.getvalue()))
            passed = False
            continue
        left = copy_processes(executable)
        if left:
            print("FAILED: still running after %s: %s" % (outcome, left))
            passed = False
        if "ended a program left running: %d " % first not in output.getvalue():
            print("FAILED: the program left by %s was not named:\n%s" % (outcome, output.getvalue()))
            passed = False
    return passed


if __name__ == "__main__":
    run(left_program)
