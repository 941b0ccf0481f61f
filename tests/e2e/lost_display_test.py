#!/usr/bin/env python3
"""The program's X server ends while it downloads (a log-out, a crashed
display server, a dropped forwarded display): the program ends with status 1
and no crash, in every round, and says why in its log. What it leaves is what
a kill leaves: started again on a new display, it downloads and combines
every shot with the served bytes."""

import os

from e2e_support import Session, dataset_dates, published_shots, run, wait_until
from kill_restart_test import HELD_PROXIES
from trellick_e2e.xwindow import Display

ROUNDS = 10


def downloaded_bytes(program):
    total = 0
    for folder, _, names in os.walk(program.downloads):
        total += sum(os.path.getsize(os.path.join(folder, name)) for name in names)
    return total


def lost_display():
    # The proxies come 64 KiB a request: the downloads are under way in every round.
    with Session("display", shots=6, clips=2, seconds=4, service_extra=["--fault", HELD_PROXIES]) as s:
        numbers = published_shots(s.service)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        codes = []
        for round_ in range(1, ROUNDS + 1):
            if round_ > 1:
                s.display = Display()
                s.display.start(use_existing="")
            window = s.start_program()
            before = downloaded_bytes(s.program)
            window.hold_button("downloading-%d" % round_)
            wait_until(lambda: downloaded_bytes(s.program) > before, 120, what="a download under way")
            s.display.stop()
            codes.append(s.program.wait(60))
            print("round %d: exit status %d" % (round_, codes[-1]), flush=True)
        s.check(codes == [1] * ROUNDS, "exit statuses with the display gone: %s" % codes)
        s.check(s.program.log_text().count("The display went away") == ROUNDS,
                "the log does not say each time why the program ended")

        s.service.stop()
        s.service.extra = []
        s.service.start()
        s.display = Display()
        s.display.start(use_existing="")
        window = s.start_program()
        window.hold_button("downloading-again")
        return s.finish(window, numbers, "after the displays went", 400)


if __name__ == "__main__":
    run(lost_display)
