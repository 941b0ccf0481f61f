"""The Trellick main window as a user sees it: where its controls are is read
from the screen (the header strip, the start/stop button's grey ring, the menu
button's icon, the drawer's highlighted entry), and they are worked with the
mouse and the keyboard."""

import os
import time

from .xwindow import near

TITLE = "Trellick Lite Ver."
HEADER = 77                     # height of the header strip
HOLD_SECONDS = 2.6              # the start/stop button acts after 2 s
RING = (0x80, 0x80, 0x80)       # the button's border
MENU_ENTRY_HEIGHT = 40          # drawer entries
SELECTED_ENTRY = (0x75, 0x19, 0x1D)
DRAWER_ENTRIES = ["status", "downloaded", "appsetting", "networksetting", "support", "log"]


class MainWindow:
    def __init__(self, display, program, shots_dir=None):
        self.display = display
        self.program = program
        self.shots_dir = shots_dir
        self.window = None
        self.frame = None
        self.counter = 0

    def wait_shown(self, timeout=120):
        self.window = self.display.find_window(TITLE, timeout=timeout, pid=self.program.process.pid)
        # Its contents are drawn once the header has its dark background.
        # The window takes its size and its contents a little after it is
        # mapped: wait until its geometry holds still and the button is drawn.
        def drawn():
            frame = self.display.window_geometry(self.window)
            steady = frame == self.frame and frame[2] >= 600
            self.frame = frame
            return steady and self.button_centre(quiet=True)
        deadline = time.monotonic() + timeout
        while not drawn():
            if time.monotonic() > deadline:
                raise TimeoutError("the main window was not drawn")
            time.sleep(0.2)
        return self.window

    def screenshot(self, name):
        """Writes a picture of the window into the screenshot folder."""
        if not self.shots_dir:
            return None
        os.makedirs(self.shots_dir, exist_ok=True)
        self.counter += 1
        x, y, w, h = self.display.window_geometry(self.window)
        x, y = max(0, x), max(0, y)
        w = min(w, self.display.width - x)
        h = min(h, self.display.height - y)
        path = os.path.join(self.shots_dir, "%02d-%s.png" % (self.counter, name))
        return self.display.screenshot(path, (x, y, w, h))

    def screen_shot_all(self, name):
        if not self.shots_dir:
            return None
        self.counter += 1
        return self.display.screenshot(os.path.join(self.shots_dir, "%02d-%s.png" % (self.counter, name)))

    # --- header ---------------------------------------------------------


    def button_centre(self, quiet=False):
        """Centre of the start/stop button: the grey ring at the right end of
        the header."""
        x, y, w, _ = self.frame
        box = self.display.grab().find((x + w - 75, y, 75, HEADER), near(RING, 1))
        # The ring: a circle of about 50 pixels.
        if box is None or not (40 <= box[2] - box[0] <= 60 and 40 <= box[3] - box[1] <= 60):
            if quiet:
                return None
            raise RuntimeError("the start/stop button is not on the screen")
        return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2

    def button_picture(self):
        cx, cy = self.button_centre()
        return self.display.grab().crop_bytes((cx - 10, cy - 10, 20, 20))

    def hold_button(self, name):
        """Holds the start/stop button long enough for it to act; a picture
        is taken while the ring grows. Returns once the button shows the other
        document (start <-> stop)."""
        before = self.button_picture()
        cx, cy = self.button_centre()
        self.display.hold(cx, cy, HOLD_SECONDS, during=lambda: self.screenshot(name + "-holding"))
        self.display.move(self.frame[0] + 5, self.frame[1] + self.frame[3] - 5)
        deadline = time.monotonic() + 120
        while self.button_picture() == before:
            if time.monotonic() > deadline:
                raise TimeoutError("the start/stop button did not change after being held")
            time.sleep(0.2)
        self.screenshot(name)

    def open_panel(self, which):
        """Opens the drawer menu with the menu button and picks an entry."""
        x, y, w, _ = self.frame
        image = self.display.grab()
        icon = image.find((x, y, 75, HEADER), lambda p: min(p) > 200)
        if icon is None:
            raise RuntimeError("the menu button is not on the screen")
        self.display.click((icon[0] + icon[2]) // 2, (icon[1] + icon[3]) // 2)

        def selected_entry():
            box = self.display.grab().find((x, y, 260, self.frame[3]), near(SELECTED_ENTRY, 10))
            return box if box and box[3] - box[1] > MENU_ENTRY_HEIGHT // 2 else None
        box = _wait(selected_entry, 30, "the drawer menu")
        time.sleep(0.5)  # the drawer slides in
        box = selected_entry()
        self.screenshot("menu")
        current = box[1] + (box[3] - box[1]) // 2
        # The highlighted entry is the panel shown; entries are 40 px apart.
        shown = self._current_panel_index
        target = current + (DRAWER_ENTRIES.index(which) - shown) * MENU_ENTRY_HEIGHT
        self.display.click(x + 100, target)
        self._current_panel_index = DRAWER_ENTRIES.index(which)
        time.sleep(0.6)  # the drawer slides out
        self.display.move(self.frame[0] + 5, self.frame[1] + self.frame[3] - 5)

    _current_panel_index = 0

    def close(self):
        self.display.request_close(self.window)


def _wait(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(0.2)
