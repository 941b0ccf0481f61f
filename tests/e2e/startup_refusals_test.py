#!/usr/bin/env python3
"""Starts that cannot go on end with status 255 as before, but say why: a
second start from the same program folder on the standard error output; a
start without any writable data folder there too, and in a box on the
screen until the user closes it."""

import os
import subprocess

from e2e_support import Session, dataset_dates, run


def stderr_of(s):
    with open(os.path.join(s.root, "program.stderr"), encoding="utf-8", errors="replace") as f:
        return f.read()


def startup_refusals():
    with Session("refusals", shots=1, clips=1, seconds=1) as s:
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=False)
        window = s.start_program()

        second = subprocess.run([os.path.join(s.program.directory, "trellick-lite")], cwd=s.root,
                                env=s.program.environment(s.display), capture_output=True, text=True, timeout=120)
        print("second start: %d: %s" % (second.returncode, second.stderr.strip()))
        s.check(second.returncode == 255, "a second start ended with %d" % second.returncode)
        s.check("already running from %s" % s.program.directory in second.stderr,
                "a second start does not say why it ended")
        window.close()
        s.check(s.program.wait(120) == 0, "the first instance did not end normally")

        # The program folder holds "tempDir" (so it is not taken) and the
        # application-data location lies under a file.
        os.mkdir(os.path.join(s.program.directory, "tempDir"))
        blocker = os.path.join(s.root, "not-a-folder")
        open(blocker, "w").close()
        s.program.start(s.display, {"XDG_DATA_HOME": blocker})
        box = s.display.find_window("Error", timeout=120, pid=s.program.process.pid)
        window.screen_shot_all("no-data-folder")
        s.check(s.program.running(), "the program ended before its box was answered")
        s.display.request_close(box)
        s.check(s.program.wait(120) == 255, "no data folder: the program did not end with 255")
        said = stderr_of(s)
        print(said.strip())
        s.check("No data folder can be written: %s/Corvane/TrellickLite" % blocker in said,
                "no data folder: the standard error output does not say why")
        return not s.failed


if __name__ == "__main__":
    run(startup_refusals)
