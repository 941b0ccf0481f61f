"""Configures the project in a scratch build directory, configures it again
with nothing changed, and checks that the second run touched no file that a
build step reads: a later build then has nothing to redo (scripts/demo
configures again after scripts/test, and a relink of a library under a running
suite fails the tests that load it at that moment)."""

import argparse
import os
import subprocess
import sys
import tempfile


def modification_times(directory):
    times = {}
    for root, _, names in os.walk(directory):
        for name in names:
            path = os.path.join(root, name)
            times[path] = os.stat(path).st_mtime_ns
    return times


def configure(source, build):
    subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                   check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="reconfigure-") as build:
        configure(args.source, build)
        before = modification_times(build)
        configure(args.source, build)
        after = modification_times(build)
        inputs = subprocess.run(["ninja", "-C", build, "-t", "inputs", "all"], check=True, capture_output=True,
                                text=True).stdout.split()
        read_by_steps = {os.path.normpath(os.path.join(build, path)) for path in inputs}
        rewritten = sorted(path for path, time in after.items()
                           if path in read_by_steps and before.get(path) != time)
        if rewritten:
            print("FAILED: configuring again with nothing changed rewrote what the build reads:")
            for path in rewritten:
                print("  " + os.path.relpath(path, build))
            return 1
        print("a second configure rewrote nothing that the build reads")
        return 0


if __name__ == "__main__":
    sys.exit(main())
