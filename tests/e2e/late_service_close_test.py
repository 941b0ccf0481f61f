#!/usr/bin/env python3
"""The service answers eight seconds late, and the window is closed while a
request to it is under way: a page of the shot feed (the downloads were
started and stopped, which has the status list read its page again), or the
login of the program's start. The program ends within a few seconds, without
waiting for the service's answer."""

import time

from e2e_support import Session, dataset_dates, run

# The close ends the requests under way; before, it waited for the answer
# (about eight seconds). The bound leaves room for a loaded machine.
CLOSE_LIMIT_SECONDS = 4.0

CASES = [
    ("a page of the shot feed", "GET rest/shots/atom=delay:8000", True),
    ("the login", "GET rest/services=delay:8000", False),
]


def close_while_late(name, rule, start_and_stop):
    with Session("lateclose", shots=2, clips=1, seconds=1, service_extra=["--fault", rule]) as s:
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=False)
        window = s.start_program()
        if start_and_stop:
            window.hold_button("downloading")
            window.hold_button("stopped")
        # The request has gone out by now: the status reset's page after the
        # stop, or the login of the control loop's first pass.
        time.sleep(1.0)
        started = time.monotonic()
        window.close()
        code = s.program.wait(120)
        took = time.monotonic() - started
        print("%s late: the close took %.2f s" % (name, took))
        s.check(code == 0, "%s late: the program did not end normally (%d)" % (name, code))
        s.check(took < CLOSE_LIMIT_SECONDS, "%s late: the close took %.2f s" % (name, took))
        return not s.failed


def late_service_close():
    results = [close_while_late(*case) for case in CASES]
    return all(results)


if __name__ == "__main__":
    run(late_service_close)
