#!/usr/bin/env python3
"""The program's X server ends while it downloads (a log-out, a crashed
display server, a dropped forwarded display), in half of the rounds after
the keyboard map changed (an event the server sends to every client):
the program ends with status 1 and no crash, in every round, and says why in
its log. What it leaves is what a kill leaves: started again on a new
display, it downloads and combines every shot with the served bytes."""

import os
import subprocess
import time

from e2e_support import Session, dataset_dates, published_shots, run, wait_until
from trellick_e2e.xwindow import Display

ROUNDS = 10
LOST_LINE = "The display went away"
SERVER_ENDS = "the X server ends"
KEYMAP_CHANGED = "the X server ends after a change of the keyboard map"
# The program ends at once, and after a save under way within its own bound
# (10 s): this is generous for a loaded machine.
END_LIMIT = 120
# The service sends 4 KiB of a proxy and then holds the request, which the
# program's time-out (10 s) ends before it asks for the rest: the downloads
# are under way in every round, however long it takes. Three clips at a time,
# a request every 10 s or more each, bring at most 3 x 4 KiB x (1800 s / 10 s
# + 11 starts), some 2.3 MB, in the test's whole bound (1800 s) of the 6 MB
# that twelve proxies of 8 s hold: the rounds never run out of them.
HELD_PROXIES = "GET ftproot/*.MP4=stall:4096:600000"
DATASET = dict(shots=6, clips=2, seconds=8, service_extra=["--fault", HELD_PROXIES])


def downloaded_bytes(program):
    total = 0
    for folder, _, names in os.walk(program.downloads):
        total += sum(os.path.getsize(os.path.join(folder, name)) for name in names)
    return total


def lost_lines(program):
    return program.log_text().count(LOST_LINE)


class Rounds:
    """Each round's way of losing the display, the program's exit status and
    whether its log said why."""

    def __init__(self, session):
        self.session = session
        self.rounds = []
        self.started = None
        self.lines = 0

    def start(self, name, shown=None, **env):
        """Starts the program (env added to its environment), calls shown()
        once its window is, and starts the downloads; its window once bytes
        come in."""
        self.started = time.monotonic()
        window = self.session.start_program(**env)
        if shown:
            shown()
        before = downloaded_bytes(self.session.program)
        window.hold_button(name)
        wait_until(lambda: downloaded_bytes(self.session.program) > before, 120,
                   what="a download under way (%s)" % name)
        self.lines = lost_lines(self.session.program)
        return window

    def end(self, way):
        """Waits for the program's end after the display was lost."""
        program = self.session.program
        lost = time.monotonic()
        try:
            status = program.wait(END_LIMIT)
        except subprocess.TimeoutExpired:
            status = "none (still running %d s after the loss)" % END_LIMIT
        said = lost_lines(program) == self.lines + 1
        self.rounds.append((way, status, said))
        print("round %d (%s): exit status %s, log line %s; ended %.1f s after the loss, round %.1f s" %
              (len(self.rounds), way, status, "written" if said else "missing", time.monotonic() - lost,
               time.monotonic() - self.started), flush=True)

    def check(self, way):
        wrong = ["round %d: exit status %s, log line %s" % (i + 1, status, "written" if said else "missing")
                 for i, (w, status, said) in enumerate(self.rounds) if w == way and (status != 1 or not said)]
        count = sum(1 for w, _, _ in self.rounds if w == way)
        self.session.check(not wrong, "%s, %d rounds: %d ended without status 1 and the log line: %s" %
                           (way, count, len(wrong), "; ".join(wrong)))


def change_keyboard_map(display):
    """Maps the last key code to what it has: the server tells every client
    (MappingNotify) all the same."""
    listing = subprocess.run(["xmodmap", "-display", display.name, "-pke"], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    subprocess.run(["xmodmap", "-display", display.name, "-e", listing[-1]], check=True)


def lost_display():
    with Session("display", **DATASET) as s:
        numbers = published_shots(s.service)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        rounds = Rounds(s)
        for round_ in range(1, ROUNDS + 1):
            way = KEYMAP_CHANGED if round_ % 2 == 0 else SERVER_ENDS
            if round_ > 1:
                s.display = Display()
                s.display.start(use_existing="")
            keymap = (lambda: change_keyboard_map(s.display)) if way == KEYMAP_CHANGED else None
            rounds.start("downloading-%d" % round_, shown=keymap)
            s.display.stop()
            rounds.end(way)
        for way in (SERVER_ENDS, KEYMAP_CHANGED):
            rounds.check(way)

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
