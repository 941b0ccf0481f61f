#!/usr/bin/env python3
"""The simulated service stopped for 30 s in the middle of a download and
started again on the same address: the program carries on without the user
and every shot ends downloaded and combined with the served bytes."""

import os
import time

from e2e_support import Session, dataset_dates, published_shots, run, wait_until
from kill_restart_test import HELD_PROXIES, partial_proxy


def service_outage():
    with Session("outage", shots=4, clips=2, seconds=4,
                 service_extra=["--fault", HELD_PROXIES]) as s:
        numbers = published_shots(s.service)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)
        window = s.start_program()
        window.hold_button("downloading")
        wait_until(lambda: partial_proxy(s.program), 120, what="a proxy file in the middle of its download")
        s.service.stop()
        time.sleep(30)
        window.screenshot("service-away")
        s.service.extra = []  # back without the slow proxies
        s.service.start()
        return s.finish(window, numbers, "after the outage", 400)


if __name__ == "__main__":
    run(service_outage)
