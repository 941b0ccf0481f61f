#!/usr/bin/env python3
"""The harness ends every program that a test started, whatever the test's
outcome, and names those it had to end: here an instance that stays while
the test starts the program again (stopped, so that it answers no SIGTERM
and keeps its single-instance mark), the restart refused because of it. A
test that passes but leaves a program running fails."""

import os
import shutil
import signal

from e2e_support import Session, run, wait_until
from trellick_e2e.program import copy_processes


def left_program():
    outcomes = []
    for passing in (False, True):
        executable = None
        failure = None
        root = None
        try:
            with Session("left") as s:
                root = s.root
                executable = s.program.executable
                first = s.start_program().program.process
                os.kill(first.pid, signal.SIGSTOP)
                s.program.start(s.display)
                wait_until(lambda: not s.program.running(), 60, what="the refusal of the second start")
                if not passing:
                    raise AssertionError("the test's own failure")
        except AssertionError:
            pass
        except RuntimeError as error:
            failure = str(error)
        left = copy_processes(executable) if executable else {"?": "no program was started"}
        outcomes.append((passing, failure, left))
        # Kept by the harness for a failed test: here the failures are the point.
        if root:
            shutil.rmtree(root, ignore_errors=True)
    passed = True
    for passing, failure, left in outcomes:
        if left:
            print("FAILED: still running after the test (%s): %s" % ("passed" if passing else "failed", left))
            passed = False
        if passing and not (failure and "programs left running" in failure):
            print("FAILED: a passing test that left a program did not fail: %r" % failure)
            passed = False
    return passed


if __name__ == "__main__":
    run(left_program)
