#!/usr/bin/env python3
"""The simulated service stopped in the middle of a download: the box of a
network failure comes up, one for all the failures, the downloads stop and no
shot is left requested. A start while the service is still away brings the box
again and stops again. With the service back on the same address, a start
downloads and combines every shot with the served bytes."""

from e2e_support import Session, dataset_dates, published_shots, run, wait_until
from error_box_test import error_boxes
from kill_restart_test import HELD_PROXIES, partial_proxy
from trellick_e2e.mainwindow import HOLD_SECONDS

SHOT_REQUESTED = 1


def network_box(s, window, name):
    """Waits for the box and for the downloads to stop, checks that one box
    came, and answers it."""
    box = s.display.find_window("Error", timeout=120, pid=s.program.process.pid)
    wait_until(lambda: not window.downloading(), 120, what="the downloads stopped with the box")
    window.screen_shot_all(name)
    s.check(len(error_boxes(s)) == 1, "%d error boxes for the service gone" % len(error_boxes(s)))
    s.display.request_close(box)
    wait_until(lambda: not error_boxes(s), 30, what="the box closed")


def starts(s):
    return s.program.log_text().count("Start service. -> ProxyDownloadManager")


def service_outage():
    with Session("outage", shots=4, clips=2, seconds=4,
                 service_extra=["--fault", HELD_PROXIES]) as s:
        numbers = published_shots(s.service)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        window = s.start_program()
        window.hold_button("downloading")
        wait_until(lambda: partial_proxy(s.program), 120, what="a proxy file in the middle of its download")
        s.service.stop()
        network_box(s, window, "service-away")
        s.check("0xA0050001" in s.program.log_text(), "the log does not name the refused connection")
        requested = s.program.query("SELECT COUNT(*) FROM Shot WHERE Status = ?", (SHOT_REQUESTED,))
        s.check(requested == [(0,)], "shots left requested after the stop: %s" % requested)

        # The downloads are on only until the box comes: the button is held
        # without waiting for it to show stop.
        before = starts(s)
        s.display.hold(*window.button_centre(), HOLD_SECONDS)
        wait_until(lambda: starts(s) > before, 60, what="the downloads started while the service is away")
        network_box(s, window, "still-away")

        s.service.extra = []  # back without the slow proxies
        s.service.start()
        window.hold_button("downloading-again")
        return s.finish(window, numbers, "after the outage", 400) and not s.failed


if __name__ == "__main__":
    run(service_outage)
