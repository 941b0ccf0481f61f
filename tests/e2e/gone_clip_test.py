#!/usr/bin/env python3
"""A clip deleted on the service: its file list answers 404. That shot alone
is given up (suspended, and the log names the clip); no error box comes up,
the downloads keep running and every other published shot is downloaded."""

from e2e_support import Session, dataset_dates, published_shots, run, wait_until
from error_box_test import error_boxes
from trellick_e2e.program import SHOT_DOWNLOADED, shot_number


def gone_clip():
    with Session("goneclip", shots=6, clips=2, seconds=1) as s:
        numbers = published_shots(s.service)
        s.check(len(numbers) >= 3, "the data set has too few published shots: %s" % numbers)
        gone_shot = numbers[0]
        shot = next(shot for shot in s.service.dataset()["shots"] if shot["number"] == gone_shot)
        gone_clip_number = shot["clips"][0]["number"]
        s.service.admin("faults", {"rule": "rest/clips/%d/atom=status:404" % gone_clip_number})
        others = numbers[1:]

        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=False)
        window = s.start_program()
        window.hold_button("downloading")

        def downloaded():
            rows = s.program.query("SELECT Name FROM Shot WHERE Status = ?", (SHOT_DOWNLOADED,))
            return {shot_number(name) for (name,) in rows}
        wait_until(lambda: set(others) <= downloaded(), 180, what="the other shots downloaded")
        window.screenshot("others-downloaded")

        wait_until(lambda: "Clip is no longer on Zephrant server" in s.program.log_text(), 60,
                   what="the clip given up")
        s.check(not error_boxes(s), "an error box came up for the one clip")
        named = [line for line in s.program.log_text().splitlines()
                 if "Clip is no longer on Zephrant server" in line and "(%d)" % gone_clip_number in line]
        s.check(named, "the log does not name the gone clip")
        suspended = s.program.query("SELECT SuspendFlag FROM Shot WHERE Name LIKE ?", ("%%/%d" % gone_shot,))
        s.check(suspended == [(1,)], "the shot of the gone clip is not suspended: %s" % suspended)
        s.check(gone_shot not in downloaded(), "the shot of the gone clip was recorded downloaded")

        # The downloads still run: the button stops them.
        window.hold_button("stopped")
        window.close()
        s.check(s.program.wait(120) == 0, "the program did not end normally")
        return not s.failed


if __name__ == "__main__":
    run(gone_clip)
