#!/usr/bin/env python3
"""The program killed (SIGKILL) in the middle of a download and started again:
it takes up the unfinished shots by itself (a clip that was being written is
fetched again), every file ends byte-identical to the served one, and the
database agrees with the disk."""

import os

from e2e_support import Session, dataset_dates, published_shots, run, wait_until


def partial_proxy(program):
    """A proxy file that is on disk but not yet whole (the service holds
    every proxy body back after its first 64 KiB)."""
    for folder, _, names in os.walk(program.downloads):
        for name in names:
            if name.endswith(".MP4") and os.path.getsize(os.path.join(folder, name)) > 0:
                return os.path.join(folder, name)
    return None


def kill_restart():
    with Session("kill", shots=4, clips=2, seconds=4,
                 service_extra=["--fault", "GET ftproot/*.MP4=stall:65536:4000"]) as s:
        numbers = published_shots(s.service)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        window = s.start_program()
        window.hold_button("downloading")
        wait_until(lambda: partial_proxy(s.program), 120, what="a proxy file in the middle of its download")
        s.program.kill()
        s.service.admin("faults", method="DELETE")

        window = s.start_program()
        window.screenshot("restarted")
        window.hold_button("downloading-again")
        return s.finish(window, numbers, "after the restart", 300)


if __name__ == "__main__":
    run(kill_restart)
