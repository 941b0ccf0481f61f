#!/usr/bin/env python3
"""Two copies of the program, each with its own data directory, set to the
same download folder: while the first downloads, the second's start is
refused with a message that says why, it writes nothing there, and the
first's downloads end whole."""

import os
import time

from e2e_support import Program, Session, dataset_dates, published_shots, run, wait_until
from trellick_e2e.mainwindow import HOLD_SECONDS


def error_box(display, program):
    """Whether the program shows a window named Error."""
    return bool(display.xdotool("search", "--all", "--onlyvisible", "--pid", program.process.pid,
                                "--name", "Error", check=False).split())


def press_start(display, window):
    """Holds the start button of a window that may refuse the start (then
    the button does not change, so hold_button would wait in vain). A busy
    program can take the press late, fill the ring and refuse between two
    looks at the screen: the refusal's box shows the press was taken too."""
    cx, cy = window.button_centre()
    ring = (cx - 28, cy - 28, 56, 56)
    display.move(cx, cy)
    time.sleep(0.3)
    idle = display.grab().crop_bytes(ring)
    display.hold(cx, cy, HOLD_SECONDS,
                 pressed=lambda: display.grab().crop_bytes(ring) != idle or error_box(display, window.program))


def shared_download_folder():
    with Session("shared", shots=4, clips=2, seconds=4,
                 service_extra=["--fault", "GET ftproot/*.MP4=stall:65536:2000"]) as s:
        numbers = published_shots(s.service)
        dates = dataset_dates(s.service)
        s.program.configure_for(s.service, dates, auto_combine=True)
        first = s.start_program()
        first.hold_button("first-downloading")

        second = Program(os.path.join(s.root, "second"), s.build)
        second.downloads = s.program.downloads
        second.configure_for(s.service, dates, auto_combine=True)
        try:
            second.start(s.display)
            window = s.window()
            window.program = second
            window.wait_shown()
            # The second window opens over the first, whose ring alone makes
            # it look drawn: wait for its own start button (the first shows
            # its stop button).
            wait_until(lambda: window.shows_stop() is False, 120, what="the second window's start button")
            press_start(s.display, window)
            s.display.find_window("Error", timeout=120, pid=second.process.pid)
            time.sleep(0.5)
            window.screen_shot_all("second-refused")
            s.check("Download directory is in use by another program." in second.log_text(),
                    "the second copy's log does not say why it was refused")
            s.check(not second.query("SELECT Id FROM Shot WHERE Status <> 0"),
                    "the second copy began downloading into the folder in use")
        finally:
            if second.running():
                second.kill()
        return s.finish(first, numbers, "the first copy", 400)


if __name__ == "__main__":
    run(shared_download_folder)
