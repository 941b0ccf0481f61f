"""fixture start|stop DIR: a simulated service for a test fixture.

start DIR [data set options] [run options]
    Makes a data set in DIR/dataset unless one made with the same options is
    there, starts the server on a free loopback port in the background and
    writes what a test needs into DIR (see write_info).  Data set options
    (--shots, --clips-per-shot, --seconds, --seed, --size, --video-kbps,
    --max-variants) go to make-dataset, everything else to run.
stop DIR
    Ends the server started by start (only that process), waits for it and
    says whether it was running; fails when it had ended before.
watch DIR -- COMMAND
    What start runs the server under: the server's parent, which logs how it
    ended.
"""

import json
import os
import signal
import subprocess
import sys
import time

from .lifelog import ENDING_SIGNALS, LifeLog

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUN = os.path.join(HERE, "run")
FIXTURE = os.path.join(HERE, "fixture")
MAKE_DATASET = os.path.join(HERE, "make-dataset")
DATASET_OPTIONS = ("--shots", "--clips-per-shot", "--seconds", "--seed", "--size",
                   "--video-kbps", "--max-variants")
FIXTURE_DATASET = ["--shots", "24", "--clips-per-shot", "2", "--seconds", "2"]
# Long enough for a loaded machine to start Python and load the data set; it
# only ends a server that hangs.
START_TIMEOUT = 120.0
STOP_TIMEOUT = 10.0
LOG_LINES = 20


def _split_options(options):
    dataset, run = [], []
    i = 0
    while i < len(options):
        option = options[i]
        name = option.split("=", 1)[0]
        target = dataset if name in DATASET_OPTIONS else run
        target.append(option)
        if "=" not in option and i + 1 < len(options) and not options[i + 1].startswith("--"):
            target.append(options[i + 1])
            i += 1
        i += 1
    return dataset, run


def _write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def _read(folder, name):
    try:
        with open(os.path.join(folder, name), "r", encoding="utf-8") as f:
            return f.read().strip()
    except OSError:
        return None


def ensure_dataset(data, dataset_args):
    wanted = json.dumps(dataset_args)
    if os.path.exists(os.path.join(data, "dataset.json")) and _read(data, ".fixture-options") == wanted:
        return
    result = subprocess.run([sys.executable, MAKE_DATASET, "--out", data] + dataset_args)
    if result.returncode != 0:
        raise SystemExit("fixture: make-dataset failed (%d)" % result.returncode)
    _write(data, ".fixture-options", wanted)


def _is_our_server(pid):
    """pid runs zephrant-sim/run: the server, or its watcher (which names it)."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            args = f.read().split(b"\0")
    except OSError:
        return False
    return any(a.endswith(b"zephrant-sim/run") for a in args)


def _alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            return f.read().split(b")")[-1].split()[0] != b"Z"
    except OSError:
        return False


def log_tail(folder, lines=LOG_LINES):
    """The last lines of the server's log, or a word that there are none."""
    text = (_read(folder, "server.log") or "").strip("\n")
    if not text:
        return "(the server's log %s is empty)" % os.path.join(folder, "server.log")
    return "\n".join(text.split("\n")[-lines:])


def end_server(folder):
    """Ends the server recorded in folder. Answers (pid, how it was found):
    (None, None) when none is recorded, else "running" (ended now, by SIGTERM
    or, when that did not end it in time, SIGKILL: "killed") or "gone"."""
    text = _read(folder, "pid")
    if not text:
        return None, None
    pid = int(text)
    found = "gone"
    if _alive(pid) and _is_our_server(pid):
        found = "running"
        os.kill(pid, signal.SIGTERM)
        deadline = time.monotonic() + STOP_TIMEOUT
        while _alive(pid) and time.monotonic() < deadline:
            time.sleep(0.05)
        if _alive(pid):
            os.kill(pid, signal.SIGKILL)
            found = "killed"
    _await_watcher(folder)
    os.unlink(os.path.join(folder, "pid"))
    return pid, found


def _await_watcher(folder):
    """The watcher ends once it has logged the server's end: waiting for it
    leaves the log whole and no process behind."""
    text = _read(folder, "watcher")
    if not text:
        return
    pid = int(text)
    deadline = time.monotonic() + STOP_TIMEOUT
    while _alive(pid) and _is_our_server(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    os.unlink(os.path.join(folder, "watcher"))


def stop(folder):
    """fixture stop: says whether it found the server alive. A server that
    ended before its stop fails the stop, with the end of its log."""
    pid, found = end_server(folder)
    if pid is None:
        print("fixture: no server recorded in %s" % folder)
        return 0
    if found == "running":
        print("fixture: the server (pid %d) was running; stopped it" % pid)
        return 0
    if found == "killed":
        print("fixture: the server (pid %d) was running but did not end within %g s of SIGTERM; killed it"
              % (pid, STOP_TIMEOUT))
        return 0
    sys.stderr.write("fixture: the server (pid %d) was not running: it ended before this stop. "
                     "The last lines of its log:\n%s\n" % (pid, log_tail(folder)))
    return 1


def write_info(folder, url, pid, user, password, data, journal):
    """DIR/url, admin-url, user, password, pid, data (the data set folder),
    journal (each one value, no line end), DIR/fixture.env (KEY=value lines)
    and DIR/fixture.json."""
    info = {"url": url, "admin-url": url + "_admin/", "user": user, "password": password,
            "pid": str(pid), "data": data, "journal": journal}
    for key, value in info.items():
        _write(folder, key, value)
    _write(folder, "fixture.env", "".join(
        "ZEPHRANT_SIM_%s=%s\n" % (k.upper().replace("-", "_"), v) for k, v in info.items()))
    _write(folder, "fixture.json", json.dumps(info, indent=1) + "\n")


def start(folder, options):
    folder = os.path.abspath(folder)
    os.makedirs(folder, exist_ok=True)
    end_server(folder)  # one left by an interrupted run
    dataset_args, run_args = _split_options(options)
    data = os.path.join(folder, "dataset")
    ensure_dataset(data, dataset_args or FIXTURE_DATASET)
    journal = os.path.join(folder, "journal.jsonl")
    user, password = _credentials(run_args)
    out_path = os.path.join(folder, "server.out")
    command = [sys.executable, RUN, "--data", data, "--port", "0", "--journal", journal] + run_args
    with open(out_path, "w") as out, open(os.path.join(folder, "server.log"), "w") as err:
        watcher = subprocess.Popen([sys.executable, FIXTURE, "watch", folder, "--"] + command,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err, start_new_session=True)
    deadline = time.monotonic() + START_TIMEOUT
    while True:
        line = (_read(folder, "server.out") or "").split("\n")[0]
        pid = _read(folder, "pid")
        if line.startswith("listening on ") and pid:
            break
        if watcher.poll() is not None or time.monotonic() > deadline:
            if watcher.poll() is None:
                os.killpg(watcher.pid, signal.SIGKILL)  # its session: the watcher and the server
            for name in ("pid", "watcher"):  # nothing left for the stop to find
                if os.path.exists(os.path.join(folder, name)):
                    os.unlink(os.path.join(folder, name))
            log = _read(folder, "server.log") or ""
            raise SystemExit("fixture: the server did not start:\n%s" % log)
        time.sleep(0.05)
    url = line[len("listening on "):]
    write_info(folder, url, int(pid), user, password, data, journal)
    print(url)
    return 0


def watch(folder, command):
    """fixture watch DIR -- COMMAND: runs the server as a child, records its
    pid in DIR/pid and, when it ends, writes to its log how: the one end the
    server cannot tell itself is SIGKILL (the kernel's out-of-memory killer,
    or anyone's kill -9). The ending signals stay blocked here, as the server
    blocks them anyway (it inherits the mask): they end the server, not its
    watcher."""
    signal.pthread_sigmask(signal.SIG_BLOCK, ENDING_SIGNALS)
    _write(folder, "watcher", str(os.getpid()))
    server = subprocess.Popen(command, stdin=subprocess.DEVNULL)
    _write(folder, "pid", str(server.pid))
    status = server.wait()
    if status < 0:
        how = "was killed by %s (%d)" % (signal.Signals(-status).name, -status)
    else:
        how = "exited with status %d" % status
    LifeLog().write("watcher: the server (pid %d) %s" % (server.pid, how))
    return 0


def _credentials(run_args):
    from .server import DEFAULT_USER, DEFAULT_PASSWORD
    values = {"--user": DEFAULT_USER, "--password": DEFAULT_PASSWORD}
    for i, arg in enumerate(run_args):
        name, sep, value = arg.partition("=")
        if name in values:
            values[name] = value if sep else run_args[i + 1]
    return values["--user"], values["--password"]


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv[:1] == ["watch"] and len(argv) > 3 and argv[2] == "--":
        return watch(argv[1], argv[3:])
    if len(argv) < 2 or argv[0] not in ("start", "stop"):
        sys.stderr.write("usage: fixture start DIR [options] | fixture stop DIR\n")
        return 2
    if argv[0] == "start":
        return start(argv[1], argv[2:])
    return stop(os.path.abspath(argv[1]))
