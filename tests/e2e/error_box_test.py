#!/usr/bin/env python3
"""ffmpeg dies in the middle of a combine (killed, as by a crash or the user)
while combining runs automatically: the error box comes up and nobody answers
it. The later shots are still combined meanwhile, a second failure of the
same kind adds no second box, the start/stop button still stops the
downloads when held, and the window still closes when asked."""

import os
import shutil
import subprocess

from e2e_support import SHOT_COMBINED, Session, dataset_dates, published_shots, run, wait_until

KILLED_COMBINES = 2

# Stands in for ffmpeg beside the program (where the program looks first): the
# first combines die as if killed; everything else is the real ffmpeg.
FFMPEG = """#!/bin/sh
case " $* " in
*" concat "*)
    for n in $(seq %(killed)d); do
        if mkdir "$0.killed-$n" 2>/dev/null; then
            kill -9 $$
        fi
    done ;;
esac
exec %(real)s "$@"
"""


def error_boxes(s):
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(s.program.process.pid),
                          "--name", "^Error$"], env=s.display.env(), capture_output=True, text=True).stdout
    return out.split()


def error_box():
    with Session("errorbox", shots=5, clips=2, seconds=1) as s:
        numbers = published_shots(s.service)
        s.check(len(numbers) > KILLED_COMBINES, "the data set has too few shots: %s" % numbers)
        fake = os.path.join(s.program.directory, "ffmpeg")
        with open(fake, "w") as f:
            f.write(FFMPEG % {"killed": KILLED_COMBINES, "real": shutil.which("ffmpeg")})
        os.chmod(fake, 0o755)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        window = s.start_program()
        window.hold_button("downloading")

        s.display.find_window("Error", timeout=180, pid=s.program.process.pid)
        window.screen_shot_all("combine-failed")

        def combined():
            states = s.program.shot_states()
            return sum(1 for n in numbers if states.get(n, (None,))[0] == SHOT_COMBINED)
        wait_until(lambda: combined() == len(numbers) - KILLED_COMBINES, 300,
                   what="the other shots combined while the error box is up")
        s.check(len([n for n in os.listdir(s.program.directory) if n.startswith("ffmpeg.killed-")]) ==
                KILLED_COMBINES, "not every planned combine failure happened")
        s.check("An unexpected error has occurred." in s.program.log_text() or "ffmpeg" in s.program.log_text(),
                "the log does not tell the combine failure")
        boxes = error_boxes(s)
        s.check(len(boxes) == 1, "%d error boxes for one cause" % len(boxes))
        window.screen_shot_all("combined-with-the-box-up")

        # The box is still unanswered: the button and the close request work.
        window.hold_button("stopped")
        s.check(len(error_boxes(s)) == 1, "the box went away by itself")
        window.close()
        s.check(s.program.wait(120) == 0, "the program did not end normally after the close request")
        return not s.failed


if __name__ == "__main__":
    run(error_box)
