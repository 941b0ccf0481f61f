"""The whole program from outside: the simulated service, a copy of the built
trellick-lite with a data directory of its own, its user configuration written
with the program's own store (trellick-user-config), its database read
read-only, and the downloaded files checked against the served bytes."""

import hashlib
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import threading
import time
import urllib.request

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
SIM = os.path.join(REPO, "tools", "zephrant-sim")

# Stored shot states (Shot.Status, DownloadShot.Status).
SHOT_DOWNLOADED = 3
SHOT_COMBINED = 5
SHOT_ERROR = 6
CLIP_DOWNLOADED = 2


def wait_until(condition, timeout, interval=0.25, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("timed out after %d s waiting for %s" % (timeout, what))
        time.sleep(interval)


def make_dataset(out, shots=6, clips=2, seconds=2, extra=()):
    subprocess.run([os.path.join(SIM, "make-dataset"), "--out", out, "--shots", str(shots),
                    "--clips-per-shot", str(clips), "--seconds", str(seconds)] + list(extra),
                   check=True, stdout=subprocess.DEVNULL)
    return out


class Service:
    """The simulated Zephrant service on a free loopback port."""

    def __init__(self, data, journal=None, port=0, extra=()):
        self.data = data
        self.journal = journal
        self.port = port
        self.extra = list(extra)
        self.url = None
        self.process = None
        self.user = "demo"
        self.password = "demo-password"

    def start(self):
        args = [os.path.join(SIM, "run"), "--data", self.data, "--port", str(self.port)] + self.extra
        if self.journal:
            args += ["--journal", self.journal]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("listening on "):
            self.process.kill()
            raise RuntimeError("the simulated service did not start: %r" % line)
        self.url = line[len("listening on "):]
        # Keep the same port over a restart.
        self.port = int(self.url.split(":")[2].split("/")[0])
        threading.Thread(target=self.process.stdout.read, daemon=True).start()
        return self

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def admin(self, path, body=None, method=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.url + "_admin/" + path, data=data, method=method)
        with urllib.request.urlopen(request, timeout=30) as reply:
            text = reply.read().decode()
        return json.loads(text) if text.strip().startswith(("{", "[")) else text

    def journal_entries(self):
        request = urllib.request.Request(self.url + "_admin/journal")
        with urllib.request.urlopen(request, timeout=30) as reply:
            return [json.loads(line) for line in reply.read().decode().splitlines() if line.strip()]

    def get(self, path):
        manager = urllib.request.HTTPPasswordMgrWithDefaultRealm()
        manager.add_password(None, self.url, self.user, self.password)
        opener = urllib.request.build_opener(urllib.request.HTTPBasicAuthHandler(manager))
        with opener.open(self.url + path, timeout=30) as reply:
            return reply.read()

    def dataset(self):
        with open(os.path.join(self.data, "dataset.json"), encoding="utf-8") as f:
            return json.load(f)


# Every program process that the harness started, with the copy it ran:
# end_started() ends those left, whatever the test's outcome.
STARTED = []


def copy_processes(executable):
    """{pid: "pid (state) command"} of the processes that run the executable
    (also once it was deleted), forked copies between fork and exec among
    them, zombies left out."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            target = os.readlink("/proc/%s/exe" % entry)
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        if target.endswith(" (deleted)"):
            target = target[:-len(" (deleted)")]
        state = stat.rsplit(")", 1)[1].split()[0]
        if target == executable and state not in "ZX":
            found[int(entry)] = "%s (%s) %s" % (entry, state, executable)
    return found


def end_started(limit=10):
    """Ends every started program still running (the processes the harness
    started, and any process running one of their copies, which a kill of
    the first may leave) with SIGKILL, waits for them up to limit seconds,
    and names those it had to end."""
    ended = {}
    for process, executable in STARTED:
        if process.poll() is None:
            ended[process.pid] = "%d (started by the test) %s" % (process.pid, executable)
            process.kill()
    for process, _ in STARTED:
        if process.pid in ended:
            try:
                process.wait(limit)
            except subprocess.TimeoutExpired:
                pass
    for executable in sorted({executable for _, executable in STARTED}):
        for pid, name in copy_processes(executable).items():
            ended.setdefault(pid, name)
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            wait_until(lambda: not copy_processes(executable), limit, what="the ended copies of %s" % executable)
        except TimeoutError as error:
            ended[0] = "still there: %s" % error
    del STARTED[:]
    return list(ended.values())


class Program:
    """A copy of the built program in ROOT/program: that directory is
    writable, so it is also the program's data directory."""

    def __init__(self, root, build_dir):
        self.root = root
        self.build_dir = build_dir
        self.directory = os.path.join(root, "program")
        self.data = self.directory
        self.downloads = os.path.join(root, "downloads")
        self.process = None
        self.peak_kib = 0
        self._watch = None
        exe = os.path.join(build_dir, "src", "Trellick.App.Qt", "trellick-lite")
        os.makedirs(self.directory, exist_ok=True)
        os.makedirs(self.downloads, exist_ok=True)
        for name in ("trellick-lite", "Trellick.config.json"):
            target = os.path.join(self.directory, name)
            if not os.path.exists(target):
                shutil.copy2(os.path.join(os.path.dirname(exe), name), target)

    @property
    def executable(self):
        return os.path.join(self.directory, "trellick-lite")

    @property
    def default_file(self):
        return os.path.join(self.directory, "Trellick.config.json")

    @property
    def user_file(self):
        return os.path.join(self.data, "Trellick.config.user.json")

    @property
    def database(self):
        return os.path.join(self.data, "ProxyDB.sqlite")

    def configure(self, **keys):
        """Writes KEY=VALUE entries (dots as in the configuration keys) to
        the user file with the program's store and key."""
        tool = os.path.join(self.build_dir, "tools", "user-config", "trellick-user-config")
        args = [tool, self.default_file, self.user_file]
        for key, value in keys.items():
            if isinstance(value, bool):
                value = "true" if value else "false"
            args.append("%s=%s" % (key, value))
        subprocess.run(args, check=True)

    def configure_for(self, service, dates, auto_combine=True, parallel_clips=3, interval=5, **more):
        """The configuration of the demo and the tests: the service, its demo
        account, the download folder, automatic download on for the dates
        (yyyy/MM/dd, yyyy/MM/dd) and combining as wanted."""
        keys = {
            "Network.Zephrant.URL": service.url,
            "Network.Zephrant.UserID": service.user,
            "Network.Zephrant.Password": service.password,
            "Local.Download.DirectoryPath": self.downloads,
            "Local.Download.IsDirectoryPathEnabled": True,
            "Local.AutoDownload.IsEnabled": True,
            "Local.AutoDownload.IsStartDateEnabled": True,
            "Local.AutoDownload.StartDate": dates[0],
            "Local.AutoDownload.IsEndDateEnabled": True,
            "Local.AutoDownload.EndDate": dates[1],
            "Local.ClipCombine.IsAutoCombine": auto_combine,
            "Local.Misc.ParallelDownloadClips": parallel_clips,
            "Local.Monitor.MonitoringInterval": interval,
        }
        keys.update(more)
        self.configure(**keys)

    def environment(self, display):
        environment = dict(os.environ)
        environment.update({
            "XDG_DATA_HOME": os.path.join(self.root, "xdg-data"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "QT_QPA_PLATFORM": "xcb",
        })
        if display is not None:
            environment["DISPLAY"] = display.name
        os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        return environment

    def start(self, display, extra_env=None):
        environment = self.environment(display)
        environment.update(extra_env or {})
        self.stderr = open(os.path.join(self.root, "program.stderr"), "ab")
        self.process = subprocess.Popen([self.executable], cwd=self.root,
                                        env=environment, stdout=self.stderr, stderr=self.stderr)
        STARTED.append((self.process, self.executable))
        self.peak_kib = 0
        self._watch = threading.Thread(target=self._watch_memory, args=(self.process,), daemon=True)
        self._watch.start()
        return self.process

    def _watch_memory(self, process):
        path = "/proc/%d/status" % process.pid
        while process.poll() is None:
            try:
                with open(path) as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            self.peak_kib = max(self.peak_kib, int(line.split()[1]))
            except OSError:
                pass
            time.sleep(0.2)

    def wait(self, timeout=120):
        code = self.process.wait(timeout)
        if self._watch:
            self._watch.join(5)
        self.stderr.close()
        return code

    def kill(self, sig=signal.SIGKILL):
        """Sends the signal to the started process and waits for its end. A
        SIGKILL must end every process of the copy: one that goes on (a fork
        that kept the program's single-instance mark) would refuse the next
        start, and is named."""
        self.process.send_signal(sig)
        code = self.wait()
        if sig == signal.SIGKILL:
            try:
                wait_until(lambda: not copy_processes(self.executable), 10,
                           what="the end of every process of the killed copy")
            except TimeoutError:
                raise RuntimeError("killed, but still running: %s" %
                                   ", ".join(copy_processes(self.executable).values()))
        return code

    def running(self):
        return self.process is not None and self.process.poll() is None

    def rss_kib(self):
        with open("/proc/%d/status" % self.process.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.process.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    # --- what the program left -------------------------------------------

    def query(self, sql, args=()):
        """Rows of a read-only query of the program's database; [] while it
        does not exist or is busy."""
        if not os.path.exists(self.database):
            return []
        try:
            connection = sqlite3.connect("file:%s?mode=ro" % self.database, uri=True, timeout=5)
            try:
                return connection.execute(sql, args).fetchall()
            finally:
                connection.close()
        except sqlite3.Error:
            return []

    def shot_states(self):
        """{shot number: (status, combined file name)} of the downloaded shots."""
        rows = self.query("SELECT s.Name, d.Status, d.FileName FROM DownloadShot d JOIN Shot s ON s.Id = d.ShotID")
        return {shot_number(name): (status, file_name) for name, status, file_name in rows}

    def shot_ids(self):
        """{shot number: Shot.Id}."""
        return {shot_number(name): shot_id for shot_id, name in self.query("SELECT Id, Name FROM Shot")}

    def log_text(self):
        text = ""
        folder = os.path.join(self.data, "log")
        if os.path.isdir(folder):
            for name in sorted(os.listdir(folder)):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    text += f.read()
        return text


def shot_number(name):
    """The shot number of a Shot.Name (the entry's address, ".../Shots/1001")."""
    return int(name.rstrip("/").rsplit("/", 1)[-1])


def served_files(service, numbers):
    """{data set path: kind} of every file that the program downloads for the
    shots (the feeds name ICON and JPGICON the same file: once). A clip whose
    video is an AV clip (no proxy) has no side file taken with it."""
    files = {}
    for shot in service.dataset()["shots"]:
        if shot["number"] in numbers:
            for clip in shot["clips"]:
                for kind, entry in clip["files"].items():
                    if kind == "BIN" and "PROXY" not in clip["files"]:
                        continue
                    files.setdefault(entry["path"], kind)
    return files


def digest(path=None, data=None):
    h = hashlib.sha256()
    if data is not None:
        h.update(data)
        return h.hexdigest()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def check_downloads(program, service, numbers):
    """Every file served for the shots is in the download folder with the
    same bytes (the program names and places the files itself, so they are
    matched by content, each served file with a file of its own), and every
    file lies inside the download folder. Returns (problems, counts): files
    and bytes matched, and the other files (combined and converted ones)."""
    expected = {}
    for path, kind in served_files(service, numbers).items():
        # The clip document is rendered from the service's current metadata.
        key = digest(data=service.get(path)) if kind == "CLIP" else digest(os.path.join(service.data, path))
        expected.setdefault(key, []).append(path)
    local = {}
    problems = []
    root = os.path.realpath(program.downloads)
    for folder, _, names in os.walk(program.downloads):
        for name in names:
            path = os.path.join(folder, name)
            if not os.path.realpath(path).startswith(root + os.sep):
                problems.append("outside the download folder: %s" % path)
            local.setdefault(digest(path), []).append(path)
    files = total = 0
    other = []
    for key, paths in local.items():
        served = expected.get(key, [])
        if not served:
            other += paths
        files += min(len(paths), len(served))
        total += min(len(paths), len(served)) * os.path.getsize(paths[0])
    for key, served in expected.items():
        missing = len(served) - len(local.get(key, []))
        if missing > 0:
            problems.append("no file with the served bytes of %s" % ", ".join(served[-missing:]))
    return problems, {"files": files, "bytes": total, "other": other}


def check_database(program, numbers):
    """The database agrees with the disk: every clip of the shots is marked
    downloaded, with its full size, and its file is there."""
    problems = []
    rows = program.query(
        "SELECT s.Name, c.Name, c.Status, c.ContentSize, c.DownloadSize, c.AssetPath FROM Clip c "
        "JOIN Shot s ON s.Id = c.ShotID")
    seen = set()
    for shot, clip, status, content, downloaded, asset in rows:
        shot = shot_number(shot)
        if shot not in numbers:
            continue
        seen.add(shot)
        if status != CLIP_DOWNLOADED:
            problems.append("clip %s of shot %s has status %s" % (clip, shot, status))
        if content != downloaded:
            problems.append("clip %s of shot %s: %s of %s bytes" % (clip, shot, downloaded, content))
        path = os.path.join(program.downloads, asset)
        if asset and not os.path.exists(path):
            problems.append("clip %s of shot %s: %s is not on disk" % (clip, shot, path))
    for number in numbers:
        if number not in seen:
            problems.append("shot %d has no clips in the database" % number)
    return problems
