#!/usr/bin/env python3
"""The program killed (SIGKILL) in the middle of a download and started again:
it takes up the unfinished shots by itself, asks for the rest of a proxy whose
first bytes the database recorded with a range from where the file ends, every
file ends byte-identical to the served one, and the database agrees with the
disk."""

import os

from e2e_support import Session, dataset_dates, published_shots, run, wait_until


# The service holds every proxy body back after its first 64 KiB until the
# test removes the rule; meanwhile the program gets the rest only by the
# retries that follow its own 10 s time-out, 64 KiB each.
HELD_PROXIES = "GET ftproot/*.MP4=stall:65536:600000"


def partial_proxy(program):
    """A proxy file that is on disk but not yet whole."""
    for folder, _, names in os.walk(program.downloads):
        for name in names:
            if name.endswith(".MP4") and os.path.getsize(os.path.join(folder, name)) > 0:
                return os.path.join(folder, name)
    return None


def recorded_partial_proxy(program):
    """A proxy of which the database has recorded some bytes, not all."""
    rows = program.query("SELECT ClipName FROM Clip WHERE DownloadSize > 0 AND DownloadSize < ContentSize")
    return rows[0][0] if rows else None


def ranged_requests(service):
    """Paths of the proxy requests that asked for a range not starting at 0."""
    found = []
    for entry in service.journal_entries():
        value = entry.get("range") or ""
        if entry.get("path", "").endswith(".MP4") and value and not value.startswith("bytes=0-"):
            found.append(entry["path"])
    return found


def kill_restart():
    with Session("kill", shots=4, clips=2, seconds=4,
                 service_extra=["--fault", HELD_PROXIES]) as s:
        numbers = published_shots(s.service)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        window = s.start_program()
        window.hold_button("downloading")
        wait_until(lambda: partial_proxy(s.program), 120, what="a proxy file in the middle of its download")
        clip = wait_until(lambda: recorded_partial_proxy(s.program), 60,
                          what="the database recording part of a proxy")
        s.program.kill()
        s.service.admin("faults", method="DELETE")

        window = s.start_program()
        window.screenshot("restarted")
        window.hold_button("downloading-again")
        finished = s.finish(window, numbers, "after the restart", 300)
        return s.check(any(clip in path for path in ranged_requests(s.service)),
                       "the restart did not resume %s with a range" % clip) and finished


if __name__ == "__main__":
    run(kill_restart)
