#!/usr/bin/env python3
"""The user's journey through the real program under Xvfb, against the
simulated service: start the downloads with the start button, automatic
download and combining of the data set's shots, the downloaded list, a
metadata edit that reaches the service, stop, close, and a restart with the
same data directory that finds everything as it was left."""

import json
import os

from e2e_support import (Session, all_combined, check_database, check_downloads, dataset_dates, digest,
                         published_shots, run, wait_until)

NEW_NAME = "Journey edit ünïcode"


def local_files(folder):
    """{path: sha256} of every file under folder."""
    return {os.path.join(d, n): digest(os.path.join(d, n)) for d, _, names in os.walk(folder) for n in names}


def journey():
    with Session("journey", shots=4, clips=2, seconds=1) as s:
        numbers = published_shots(s.service)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=True)

        window = s.start_program()
        window.screenshot("started")
        window.open_panel("downloaded")
        empty_rows = window.thumbnail_rows()
        window.open_panel("status")
        window.hold_button("downloading")
        wait_until(lambda: all_combined(s.program, numbers), 300, what="the shots downloaded and combined")
        window.screenshot("combined")

        problems, counted = check_downloads(s.program, s.service, numbers)
        problems += check_database(s.program, numbers)
        s.check(not problems, "after the downloads: %s" % problems)

        # The downloaded list shows the downloaded shots. Its rows and their
        # thumbnails come in one after another: it is read once it shows them all.
        window.open_panel("downloaded")
        listed = window.shown_rows(len(numbers))
        window.screenshot("downloaded-list")
        s.check(not empty_rows and len(listed) >= len(numbers),
                "downloaded list rows: %d before, %d after (%d shots)" % (len(empty_rows), len(listed), len(numbers)))

        # A metadata edit of the oldest shot reaches the service. The data
        # set's coordinates have four decimals and the dialog accepts exactly
        # five, so the user writes the location out in full.
        window.open_panel("status")
        rows = wait_until(window.thumbnail_rows, 60, what="rows in the status list")

        def sent_since(count):
            return [e for e in s.service.journal_entries()[count:]
                    if e["method"] == "PUT" and e["path"].startswith("rest/clips_metadata/") and e["status"] == 200]
        # xdotool types a letter that the keyboard map lacks through a key it
        # maps for the moment; a busy program may read the key after the map is
        # back and lose the letter (the PUT then carries another name). The
        # user makes the edit again then.
        puts = []
        for _ in range(3):
            before = len(s.service.journal_entries())
            window.edit_metadata(rows[-1], NEW_NAME, "35.65810,139.70170")
            sent = wait_until(lambda: sent_since(before), 60, what="the metadata PUT")
            puts = [e for e in sent if NEW_NAME in (e.get("body") or "")]
            if puts:
                break
        s.check(puts, "no metadata PUT carried the new user clip name")
        if not puts:
            return False
        clip = puts[0]["path"].rsplit("/", 1)[1]
        served = s.service.get("rest/clips_metadata/%s" % clip).decode("utf-8")
        s.check(NEW_NAME in served, "the service answers the new user clip name for clip %s" % clip)
        window.screenshot("metadata-edited")

        window.hold_button("stopped")
        window.close()
        code = s.program.wait(120)
        s.check(code == 0, "first run ended with %s" % code)
        states = s.program.shot_states()
        files = local_files(s.program.downloads)

        # Restart with the same data directory: the state is as it was left.
        downloads_before = len([e for e in s.service.journal_entries() if e["path"] and e["path"].endswith(".MP4")])
        window = s.start_program()
        window.open_panel("downloaded")
        relisted = window.shown_rows(len(listed))
        window.screenshot("restarted-downloaded-list")
        s.check(len(relisted) == len(listed), "after the restart %d rows, before %d" % (len(relisted), len(listed)))
        window.close()
        code = s.program.wait(120)
        s.check(code == 0, "second run ended with %s" % code)
        # Read once the program has ended: nothing of it can still change them.
        s.check(s.program.shot_states() == states, "shot states changed over the restart")
        s.check(local_files(s.program.downloads) == files, "the files changed over the restart")
        downloads_after = len([e for e in s.service.journal_entries() if e["path"] and e["path"].endswith(".MP4")])
        s.check(downloads_after == downloads_before, "the restart downloaded again")
        with open(s.program.user_file, encoding="utf-8") as f:
            ids = [entry["id"] for entry in json.load(f)]
        s.check("Network.Zephrant.Password" in ids, "the user file lost the account")
        return not s.failed


if __name__ == "__main__":
    run(journey)
