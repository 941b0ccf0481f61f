#!/usr/bin/env python3
"""Two demos on one folder: the second one (scripts/demo before it builds, and
the demo driver itself) ends at once with status 75 and a message that names
the folder and the demo that holds it, and deletes nothing of the first
one's; once the first has ended, the folder is free again."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from e2e_support import run

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(REPO, "tools", "e2e")
sys.path.insert(0, TOOLS)

from trellick_e2e.demo import IN_USE, lock_work_folder  # noqa: E402

HOLD = ("import sys; sys.path.insert(0, sys.argv[1]); from trellick_e2e.demo import lock_work_folder; "
        "lock = lock_work_folder(sys.argv[2]); print('held', flush=True); sys.stdin.read()")


def demo_lock():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="trellick-demolock-")
    problems = []
    try:
        first = subprocess.Popen([sys.executable, "-c", HOLD, TOOLS, work], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, text=True)
        if first.stdout.readline().strip() != "held":
            raise RuntimeError("the first demo did not take the folder")
        kept = os.path.join(work, "program", "kept")
        os.makedirs(os.path.dirname(kept))
        open(kept, "w").close()

        environment = dict(os.environ, DEMO_DIR=work)
        for name, command in (
                ("scripts/demo", [os.path.join(REPO, "scripts", "demo")]),
                ("tools/e2e/demo", [sys.executable, os.path.join(TOOLS, "demo"), "--build", args.build,
                                    "--work", work])):
            second = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=300)
            print("%s: %d: %s" % (name, second.returncode, second.stderr.strip()))
            if second.returncode != IN_USE:
                problems.append("%s ended with %d, not %d" % (name, second.returncode, IN_USE))
            if work not in second.stderr or str(first.pid) not in second.stderr:
                problems.append("%s did not name the folder and the demo holding it" % name)
            if not os.path.exists(kept):
                problems.append("%s deleted the first demo's files" % name)

        first.stdin.close()
        first.wait(30)
        lock_work_folder(work).close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for problem in problems:
        print("FAILED: %s" % problem)
    return not problems


if __name__ == "__main__":
    run(demo_lock)
