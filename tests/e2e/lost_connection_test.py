#!/usr/bin/env python3
"""The X server closes the program's connection alone while it downloads, the
server still up (what a window manager's force quit of a window does:
XKillClient): the program ends with status 1 and no crash, in every round,
and says why in its log. Lost while the closing program saves its
configuration (the save held at its rename, as by a slow disk), the program
lets the save finish first: the user file is the new one, whole, with no
temporary file beside it."""

import os
import re
import subprocess

from e2e_support import Session, dataset_dates, run, wait_until
from lost_display_test import DATASET, ROUNDS, Rounds, lost_lines

CONNECTION_KILLED = "the server closes the program's connection"
WHILE_SAVING = "the server closes the program's connection while the closing program saves"


def kill_connection(display, window):
    """XKillClient on a window of the program's connection: the server closes
    the connection. Once the main window has closed, the connection's hidden
    windows of its own stand in for it: the ids that the server gives one
    client share the bits above its resource mask (0x1FFFFF on Xvfb)."""
    listing = subprocess.run(["xwininfo", "-display", display.name, "-root", "-children"], capture_output=True,
                             text=True, check=True).stdout
    ids = [int(found, 16) for found in re.findall(r"^\s+(0x[0-9a-f]+) ", listing, re.M)]
    own = [wid for wid in ids if wid >> 21 == window >> 21]
    if not own:
        raise RuntimeError("no window of the program's connection (0x%x) is left to kill it by" % window)
    subprocess.run(["xkill", "-display", display.name, "-id", "0x%x" % own[0]], check=True, capture_output=True)


def close_while_saving(s, rounds):
    flag = os.path.join(s.root, "save-held")
    user_file = s.program.user_file
    # No combine runs at the close, which would ask first.
    s.program.configure(**{"Local.ClipCombine.IsAutoCombine": False})
    # The program writes no line of its own at the end of its file.
    with open(user_file, "ab") as f:
        f.write(b"\n")
    with open(user_file, "rb") as f:
        before = f.read()
    window = rounds.start("downloading-before-the-close",
                          LD_PRELOAD=os.path.join(s.build, "tests", "e2e", "libpause-on-rename.so"),
                          PAUSE_ON_RENAME=os.path.basename(user_file), PAUSE_ON_RENAME_FLAG=flag)
    window.hold_button("stopped-before-the-close")
    s.check(not os.path.exists(flag), "the configuration was saved before the close")
    window.close()
    wait_until(lambda: os.path.exists(flag) and open(flag).read(), 120, what="the configuration's save at the close")
    with open(flag) as f:
        held = f.read()
    with open(held, "rb") as f:
        saving = f.read()
    kill_connection(s.display, window.window)
    wait_until(lambda: lost_lines(s.program) > rounds.lines or not s.program.running(), 120,
               what="the log line of the lost display while the save is held")
    os.remove(flag)
    rounds.end(WHILE_SAVING)
    with open(user_file, "rb") as f:
        after = f.read()
    s.check(after == saving and after != before, "the user file after the display went in the save: %s" %
            ("the new one" if after == saving else "the old one" if after == before else "neither the old nor the new"))
    left = sorted(name for name in os.listdir(os.path.dirname(user_file))
                  if name.startswith(os.path.basename(user_file) + "."))
    s.check(not left, "temporary files left beside the user file: %s" % left)


def lost_connection():
    with Session("connection", **DATASET) as s:
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        rounds = Rounds(s)
        for round_ in range(1, ROUNDS + 1):
            window = rounds.start("downloading-%d" % round_)
            kill_connection(s.display, window.window)
            rounds.end(CONNECTION_KILLED)
        close_while_saving(s, rounds)
        for way in (CONNECTION_KILLED, WHILE_SAVING):
            rounds.check(way)
        return not s.failed


if __name__ == "__main__":
    run(lost_connection)
