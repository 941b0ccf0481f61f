"""Driving a program's window as a user would: an X display (Xvfb when none is
given), mouse and keys through xdotool, the screen read through ffmpeg's X11
grabber, and the close request that a window manager sends. Nothing here
talks to the program other than through X."""

import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time


def _lock_holder(number):
    """The process id written in the display's lock file, or None."""
    try:
        with open("/tmp/.X%d-lock" % number) as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return None


class Display:
    """An X display: the caller's ($DISPLAY) or a private Xvfb."""

    def __init__(self, width=1280, height=900):
        self.width = width
        self.height = height
        self.name = None
        self._server = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    @property
    def own(self):
        return self._server is not None

    def start(self, use_existing=None):
        existing = os.environ.get("DISPLAY") if use_existing is None else use_existing
        if existing:
            self.name = existing
            self.width, self.height = self._geometry()
            return
        # Clear of the numbers xvfb-run takes (99 upwards).
        for number in range(300, 400):
            if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
                continue
            server = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-screen", "0", "%dx%dx24" % (self.width, self.height),
                 "-nolisten", "tcp", "-noreset"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and server.poll() is None:
                # The display is ours once our server holds its lock: another
                # test may have started a server on the same number at the
                # same time, and its socket is not ours.
                if os.path.exists("/tmp/.X11-unix/X%d" % number) and _lock_holder(number) == server.pid:
                    self._server = server
                    self.name = ":%d" % number
                    return
                time.sleep(0.05)
            if server.poll() is None:
                server.kill()
            server.wait()
        raise RuntimeError("no X display could be started (Xvfb)")

    def stop(self):
        if self._server is not None:
            self._server.terminate()
            try:
                self._server.wait(10)
            except subprocess.TimeoutExpired:
                self._server.kill()
                self._server.wait()
            self._server = None

    def env(self):
        environment = dict(os.environ)
        environment["DISPLAY"] = self.name
        return environment

    def _geometry(self):
        out = self.xdotool("getdisplaygeometry").split()
        return int(out[0]), int(out[1])

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(),
                                capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))
        return result.stdout

    # --- the screen -------------------------------------------------------

    def grab(self):
        """The whole screen as an Image."""
        raw = subprocess.run(
            ["ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0",
             "-video_size", "%dx%d" % (self.width, self.height), "-i", self.name + "+0,0",
             "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
            capture_output=True, check=True).stdout
        return Image(self.width, self.height, raw)

    def screenshot(self, path, area=None):
        """Writes the screen (or an area x, y, w, h of it) as a PNG file."""
        x, y, w, h = area if area else (0, 0, self.width, self.height)
        w -= w % 2
        h -= h % 2
        subprocess.run(
            ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "x11grab", "-draw_mouse", "0",
             "-video_size", "%dx%d" % (w, h), "-i", "%s+%d,%d" % (self.name, x, y),
             "-frames:v", "1", "-update", "1", path],
            check=True)
        return path

    # --- input --------------------------------------------------------------

    def pointer(self):
        """Where the pointer is: x, y."""
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def move(self, x, y):
        # --sync waits until the pointer has moved, and one already at x, y
        # never does: xdotool would give up only after 15 s.
        if self.pointer() == (x, y):
            return
        self.xdotool("mousemove", "--sync", x, y)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.xdotool("click", button)

    def hold(self, x, y, seconds, during=None, pressed=None):
        """Presses the left button at x, y for the given time; during(elapsed)
        is called once halfway. With pressed, the time counts from when
        pressed() first holds: a program that is busy takes the press late,
        and a release it reads right after the press is only a click.
        Returns the time.monotonic() of the release."""
        self.move(x, y)
        self.xdotool("mousedown", 1)
        try:
            if pressed:
                deadline = time.monotonic() + 60
                while not pressed():
                    if time.monotonic() > deadline:
                        raise TimeoutError("the press at %d, %d showed nothing on the screen" % (x, y))
                    time.sleep(0.05)
            time.sleep(seconds / 2)
            if during:
                during()
            time.sleep(seconds / 2)
        finally:
            self.xdotool("mouseup", 1)
        return time.monotonic()

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        # A letter the keyboard map lacks is typed through a key mapped for
        # the moment; the pause between letters gives a busy program the time
        # to read it before the map changes back.
        self.xdotool("type", "--delay", 80, text)

    # --- windows ------------------------------------------------------------

    def find_window(self, name, timeout=60, pid=None):
        """The id of the first mapped window whose title contains name."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            args = ["search", "--all", "--onlyvisible"]
            if pid is not None:
                args += ["--pid", pid]
            args += ["--name", name]
            out = self.xdotool(*args, check=False).split()
            if out:
                return int(out[0])
            time.sleep(0.2)
        raise TimeoutError("no window named %r appeared" % name)

    def window_names(self):
        out = self.xdotool("search", "--onlyvisible", "--name", ".", check=False).split()
        names = []
        for wid in out:
            names.append((int(wid), self.xdotool("getwindowname", wid, check=False).strip()))
        return names

    def window_geometry(self, window):
        """(x, y, width, height) of the window on the screen."""
        with XConnection(self.name) as x:
            return x.geometry(window)

    def request_close(self, window):
        """Asks the window to close as a window manager does when the user
        clicks its close box (a WM_DELETE_WINDOW client message)."""
        with XConnection(self.name) as x:
            protocols = x.intern_atom("WM_PROTOCOLS")
            delete = x.intern_atom("WM_DELETE_WINDOW")
            x.send_client_message(window, protocols, [delete, 0, 0, 0, 0])


class Image:
    """An RGB picture of the screen."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def find(self, area, match):
        """Bounding box (x0, y0, x1, y1) of the pixels in area (x, y, w, h)
        for which match((r, g, b)) holds; None when there are none."""
        ax, ay, aw, ah = area
        box = None
        for y in range(max(0, ay), min(self.height, ay + ah)):
            row = self.data[(y * self.width + ax) * 3:(y * self.width + ax + aw) * 3]
            for i in range(0, len(row), 3):
                if match((row[i], row[i + 1], row[i + 2])):
                    x = ax + i // 3
                    if box is None:
                        box = [x, y, x, y]
                    else:
                        box[0] = min(box[0], x)
                        box[1] = min(box[1], y)
                        box[2] = max(box[2], x)
                        box[3] = max(box[3], y)
        return tuple(box) if box else None

    def crop_bytes(self, area):
        ax, ay, aw, ah = area
        return b"".join(self.data[(y * self.width + ax) * 3:(y * self.width + ax + aw) * 3]
                        for y in range(ay, ay + ah))


def near(colour, tolerance=12):
    return lambda p: all(abs(a - b) <= tolerance for a, b in zip(p, colour))


class XConnection:
    """The few X11 requests that xdotool lacks, over the display's local
    socket (no authentication: Xvfb as started here, or a local display that
    lets local clients in)."""

    def __init__(self, display):
        number = display.split(":")[1].split(".")[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect("/tmp/.X11-unix/X" + number)
        name, data = self._authority(display, number)
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(name), len(data)) +
                          name + b"\0" * (-len(name) % 4) + data + b"\0" * (-len(data) % 4))
        head = self._read(8)
        extra = self._read(struct.unpack("<H", head[6:8])[0] * 4)
        if head[0] != 1:
            raise RuntimeError("X server refused the connection: %r" % extra[:head[1]])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.sock.close()

    @staticmethod
    def _authority(display, number):
        """The MIT-MAGIC-COOKIE-1 of the display from $XAUTHORITY, when any."""
        path = os.environ.get("XAUTHORITY") or os.path.expanduser("~/.Xauthority")
        try:
            with open(path, "rb") as f:
                blob = f.read()
        except OSError:
            return b"", b""
        i = 0
        while i + 2 <= len(blob):
            fields = []
            i += 2  # family
            for _ in range(4):
                (n,) = struct.unpack(">H", blob[i:i + 2])
                fields.append(blob[i + 2:i + 2 + n])
                i += 2 + n
            _, disp, name, data = fields
            if disp.decode(errors="replace") == number and name == b"MIT-MAGIC-COOKIE-1":
                return name, data
        return b"", b""

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("X server closed the connection")
            data += chunk
        return data

    def _reply(self):
        head = self._read(32)
        if head[0] == 0:
            raise RuntimeError("X error %d" % head[1])
        extra = struct.unpack("<I", head[4:8])[0] * 4
        return head + self._read(extra)

    def intern_atom(self, name):
        raw = name.encode()
        self.sock.sendall(struct.pack("<BBHHxx", 16, 0, (8 + len(raw) + (-len(raw) % 4)) // 4, len(raw)) +
                          raw + b"\0" * (-len(raw) % 4))
        return struct.unpack("<I", self._reply()[8:12])[0]

    def geometry(self, window):
        """(x, y, width, height) of the window, x and y on the root window."""
        self.sock.sendall(struct.pack("<BxHI", 14, 2, window))  # GetGeometry
        reply = self._reply()
        root = struct.unpack("<I", reply[8:12])[0]
        width, height = struct.unpack("<HH", reply[16:20])
        self.sock.sendall(struct.pack("<BxHIIhh", 40, 4, window, root, 0, 0))  # TranslateCoordinates
        reply = self._reply()
        x, y = struct.unpack("<hh", reply[12:16])
        return x, y, width, height

    def send_client_message(self, window, message_type, data):
        event = struct.pack("<BBHII5I", 33, 32, 0, window, message_type, *data)
        self.sock.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
        # GetInputFocus: its reply says that the server has handled the event.
        self.sock.sendall(struct.pack("<BxH", 43, 1))
        self._reply()


def have_tools():
    """Names of the programs that driving a window needs and that are missing."""
    return [t for t in ("Xvfb", "xdotool", "ffmpeg") if shutil.which(t) is None]


def temp_dir(prefix):
    return tempfile.mkdtemp(prefix=prefix)
