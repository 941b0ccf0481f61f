#!/usr/bin/env python3
"""A shot feed whose first page lists thousands of shots that the service
does not have (their clip feeds answer 404), in the automatic download's
range, and whose entries share a few icons. The program keeps working: each
walk of the list ends after a few failing clip feeds, a shared thumbnail is
written once at a time, the stop hold and the window's close take effect
within a generous bound, and the program ends normally."""

import re
import time

from e2e_support import Session, dataset_dates, run, wait_until

ENTRIES = 2000
# Generous for a busy machine; a stop that waits for thousands of shots takes minutes.
STOP_LIMIT_S = 60


def unknown_clip_feeds(service):
    """Answers to clip feeds of the shots that the service does not have."""
    return [e for e in service.journal_entries()
            if re.fullmatch(r"rest/shots/9[0-9]{5}/atom", e["path"] or "") and e["status"] == 404]


def most_failures_in_one_cycle(log):
    """The most clip feeds that failed between two walks of the shot list."""
    most = count = 0
    for line in log.splitlines():
        if "Start update shot list." in line:
            count = 0
        elif "Failed to get clip entries." in line:
            count += 1
            most = max(most, count)
    return most


def large_feed():
    with Session("large-feed", shots=4, clips=2, seconds=1,
                 service_extra=["--fault", "rest/shots/atom=entries:%d" % ENTRIES]) as s:
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=False, interval=5)
        window = s.start_program()
        window.hold_button("downloading")
        wait_until(lambda: len(unknown_clip_feeds(s.service)) >= 6, 300,
                   what="walks that meet shots the service does not have")
        window.screenshot("large-feed")

        started = time.monotonic()
        window.hold_button("stopped")
        stop_s = time.monotonic() - started
        s.check(stop_s < STOP_LIMIT_S, "the stop took %.0f s" % stop_s)

        started = time.monotonic()
        window.close()
        code = s.program.wait(STOP_LIMIT_S)
        close_s = time.monotonic() - started
        s.check(code == 0, "the program ended with %s" % code)
        s.check(close_s < STOP_LIMIT_S, "the close took %.0f s" % close_s)

        log = s.program.log_text()
        most = most_failures_in_one_cycle(log)
        s.check(most <= 10, "%d clip feeds failed in one cycle of the shot list" % most)
        s.check("Not Found" in log, "the log does not say why the clip feeds failed")
        s.check("Failed to write file" not in log, "a shared thumbnail was written by two downloads at once")
        print("stop %.1f s, close %.1f s, at most %d failing clip feeds in a cycle" % (stop_s, close_s, most))
        return not s.failed


if __name__ == "__main__":
    run(large_feed)
