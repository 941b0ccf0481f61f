#!/usr/bin/env python3
"""A damaged database or a truncated user configuration at start: the program
ends with a clear error in its log and keeps the damaged file as it was."""

import os
import shutil

from e2e_support import Session, dataset_dates, run


def damaged_files():
    with Session("damaged", shots=2, clips=1, seconds=1) as s:
        s.program.configure_for(s.service, dataset_dates(s.service))
        user_file = s.program.user_file
        saved_user = os.path.join(s.root, "user.json")
        shutil.copy2(user_file, saved_user)

        # A database file that is not a database.
        damaged = b"SQLite format 3\0" + bytes(range(256)) * 64
        with open(s.program.database, "wb") as f:
            f.write(damaged)
        s.program.start(s.display)
        code = s.program.wait(120)
        with open(s.program.database, "rb") as f:
            s.check(f.read() == damaged, "the damaged database was changed or replaced")
        s.check(code == 255, "a damaged database: exit %s, expected 255" % code)
        s.check("Failed to open database" in s.program.log_text() or "database" in s.program.log_text().lower(),
                "no log line names the database")
        os.remove(s.program.database)

        # A user configuration cut in the middle.
        with open(saved_user, "rb") as f:
            whole = f.read()
        with open(user_file, "wb") as f:
            f.write(whole[:len(whole) // 2])
        log_before = s.program.log_text()
        s.program.start(s.display)
        code = s.program.wait(120)
        with open(user_file, "rb") as f:
            s.check(f.read() == whole[:len(whole) // 2], "the truncated user file was changed or replaced")
        s.check(code == 255, "a truncated user file: exit %s, expected 255" % code)
        s.check("Failed to load user configuration file" in s.program.log_text()[len(log_before):],
                "no log line names the user configuration")
        s.check(not os.path.exists(s.program.database), "a database was made before the configuration was read")
        return not s.failed


if __name__ == "__main__":
    run(damaged_files)
