#!/usr/bin/env python3
"""The program killed (SIGKILL) while ffmpeg combines a shot (held in the
middle of its file): ffmpeg ends with the program, and after a restart the
partial file is gone and the shot is combined again under its own name, not
a numbered one beside a leftover."""

import os
import signal
import threading

from e2e_support import SHOT_COMBINED, Session, all_combined, dataset_dates, published_shots, run, wait_until


def ffmpeg_child(pid):
    """The pid and arguments of an ffmpeg that the program runs, or None."""
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return None
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                children = f.read().split()
        except OSError:
            continue
        for child in children:
            try:
                with open("/proc/%s/cmdline" % child, "rb") as f:
                    arguments = f.read().split(b"\0")[:-1]
            except OSError:
                continue
            if arguments and os.path.basename(arguments[0]) == b"ffmpeg" and b"concat" in arguments:
                return int(child), [a.decode("utf-8", "replace") for a in arguments]
    return None


def has_ended(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def kill_during_combine():
    with Session("combinekill", shots=4, clips=2, seconds=8) as s:
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        window = s.start_program()
        # Watched from before the start: the first combines may follow the
        # first downloads at once.
        caught = []

        def catch():
            found = wait_until(lambda: ffmpeg_child(s.program.process.pid), 400, interval=0.002,
                               what="an ffmpeg that combines a shot")
            os.kill(found[0], signal.SIGSTOP)
            caught.append(found)
        watcher = threading.Thread(target=catch, daemon=True)
        watcher.start()
        window.hold_button("downloading")
        watcher.join()
        s.check(bool(caught), "no ffmpeg was caught combining")
        ffmpeg, arguments = caught[0]
        output = arguments[-1]
        s.check(os.path.exists(output), "the combined file %s is not there" % output)
        s.program.kill()
        try:
            wait_until(lambda: has_ended(ffmpeg), 30, what="ffmpeg to end with the program")
        except TimeoutError:
            s.check(False, "ffmpeg outlived the program")
            os.kill(ffmpeg, signal.SIGKILL)

        window = s.start_program()
        window.hold_button("downloading-again")
        # The list file of the combine is named after the shot's row.
        shot = int(os.path.basename(arguments[arguments.index("-i") + 1]).split(".")[0])
        folder, name = os.path.split(output)

        def combined_again():
            rows = s.program.query("SELECT Status, FileName FROM DownloadShot WHERE ShotID = ?", (shot,))
            return rows and rows[0] == (SHOT_COMBINED, name)
        wait_until(combined_again, 300, what="the interrupted shot combined again")
        window.screenshot("combined-again")
        # The other shots' combines go on meanwhile, and a combine's file is
        # in the folder before its row records it: the folder is read once
        # every combine has ended.
        wait_until(lambda: all_combined(s.program, published_shots(s.service)), 300,
                   what="every shot combined")
        recorded = {file_name for (file_name,) in s.program.query(
            "SELECT d.FileName FROM DownloadShot d WHERE d.Status = ?", (SHOT_COMBINED,))}
        beside = sorted(n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n)))
        s.check(set(beside) <= recorded, "files in the shot folder that no row records: %s" % beside)
        s.check(os.path.getsize(output) > 0, "the combined file is empty")
        return not s.failed


if __name__ == "__main__":
    run(kill_during_combine)
