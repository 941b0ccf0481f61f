"""The Trellick main window as a user sees it: where its controls are is read
from the screen (the header strip, the start/stop button's grey ring, the menu
button's icon, the drawer's highlighted entry), and they are worked with the
mouse and the keyboard."""

import os
import time

from .program import wait_until
from .xwindow import near

TITLE = "Trellick Lite Ver."
HEADER = 77                     # height of the header strip
HOLD_SECONDS = 2.6              # the start/stop button acts after 2 s
RING = (0x80, 0x80, 0x80)       # the button's border
MENU_ENTRY_HEIGHT = 40          # drawer entries
MENU_WIDTH = 200                # the drawer's entries; the dimmed panel lies right of them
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
        """Writes a picture of the whole screen into the screenshot folder."""
        if not self.shots_dir:
            return None
        os.makedirs(self.shots_dir, exist_ok=True)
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

    def shows_stop(self):
        """True while the button shows the stop document (a red square: the
        downloads are on), False for the start one, None while its ring is
        not grey (a hold still being acted on)."""
        centre = self.button_centre(quiet=True)
        if centre is None:
            return None
        r, g, b = self.display.grab().pixel(*centre)
        return r > 180 and g < 80 and b < 80

    def downloading(self):
        """Whether the downloads are on, as the button shows."""
        shown = self.shows_stop()
        if shown is None:
            raise RuntimeError("the start/stop button is not on the screen")
        return shown

    def hold_button(self, name):
        """Holds the start/stop button long enough for it to act; a picture
        is taken while the ring grows. Returns once the button shows the other
        document (start <-> stop): the seconds from the release to the first
        look that found it changed."""
        was = self.downloading()
        cx, cy = self.button_centre()
        # The ring begins to fill once the program has the press.
        ring = (cx - 28, cy - 28, 56, 56)
        self.display.move(cx, cy)
        time.sleep(0.3)
        idle = self.display.grab().crop_bytes(ring)
        released = self.display.hold(cx, cy, HOLD_SECONDS, during=lambda: self.screenshot(name + "-holding"),
                                     pressed=lambda: self.display.grab().crop_bytes(ring) != idle)
        self.display.move(self.frame[0] + 5, self.frame[1] + self.frame[3] - 5)
        deadline = time.monotonic() + 120
        while self.shows_stop() in (was, None):
            if time.monotonic() > deadline:
                raise TimeoutError("the start/stop button did not change after being held")
            time.sleep(0.2)
        after_release = time.monotonic() - released
        self.screenshot(name)
        return after_release

    def open_panel(self, which):
        """Opens the drawer menu with the menu button and picks an entry."""
        x, y, w, _ = self.frame
        image = self.display.grab()
        icon = image.find((x, y, 75, HEADER), lambda p: min(p) > 200)
        if icon is None:
            raise RuntimeError("the menu button is not on the screen")
        self.display.click((icon[0] + icon[2]) // 2, (icon[1] + icon[3]) // 2)

        def selected_entry():
            box = self.display.grab().find((x, y, MENU_WIDTH, self.frame[3]), near(SELECTED_ENTRY, 10))
            return box if box and box[3] - box[1] > MENU_ENTRY_HEIGHT // 2 else None
        # The drawer slides in: its entry stands still once it is in (a busy
        # program may take longer than the slide's own time).
        last = [None]

        def settled_entry():
            box, last[0] = last[0], selected_entry()
            return box if box is not None and box == last[0] else None
        box = wait_until(settled_entry, 30, interval=0.3, what="the drawer menu")
        self.screenshot("menu")
        current = box[1] + (box[3] - box[1]) // 2
        # The highlighted entry is the panel shown; entries are 40 px apart.
        shown = self._current_panel_index
        target = current + (DRAWER_ENTRIES.index(which) - shown) * MENU_ENTRY_HEIGHT
        self.display.click(x + 100, target)
        self._current_panel_index = DRAWER_ENTRIES.index(which)
        # The drawer slides out, in its own time on a busy machine: the panel
        # is read and clicked once no entry of it is on the screen any more.
        gone = [False]

        def slid_out():
            was, gone[0] = gone[0], selected_entry() is None
            return was and gone[0]
        wait_until(slid_out, 30, interval=0.3, what="the drawer menu to slide out")
        self.display.move(self.frame[0] + 5, self.frame[1] + self.frame[3] - 5)

    _current_panel_index = 0

    def thumbnail_rows(self, left=15, right=75, top=HEADER + 30):
        """Centres (y) of the list rows that show a shot thumbnail (the data
        set's test pictures are the only strongly coloured things in the
        window's thumbnail column)."""
        x, y, w, h = self.frame
        image = self.display.grab()
        rows, run = [], []
        for line in range(y + top, y + h - 20):
            row = image.data[(line * image.width + x + left) * 3:(line * image.width + x + right) * 3]
            coloured = any(max(row[i:i + 3]) - min(row[i:i + 3]) > 120 for i in range(0, len(row), 3))
            if coloured:
                run.append(line)
            elif run:
                if len(run) >= 12:
                    rows.append((run[0] + run[-1]) // 2)
                run = []
        return rows

    def shown_rows(self, count, timeout=120):
        """thumbnail_rows() once the list shows count rows, or as many as it
        has room for: a row shows its picture only once its shot's thumbnail
        is on disk. The rows seen last when it does not within the time."""
        seen = []
        bottom = self.frame[1] + self.frame[3] - 20

        def enough():
            seen[:] = self.thumbnail_rows()
            full = len(seen) >= 2 and seen[-1] + 1.5 * (seen[-1] - seen[-2]) > bottom
            return len(seen) >= count or full
        try:
            wait_until(enough, timeout, interval=0.5, what="%d rows in the list" % count)
        except TimeoutError:
            pass
        return list(seen)

    def edit_metadata(self, row_y, user_clip_name, location=None):
        """Selects the row, opens "Edit metadata" from its context menu,
        replaces the user clip name (and the "latitude,longitude" field when
        given) and confirms."""
        x = self.frame[0] + 300
        self.display.click(x, row_y)
        self.display.click(x, row_y, button=3)
        time.sleep(0.5)
        self.display.key("Down", "Down", "Return")
        dialog = self.display.find_window("Edit metadata", timeout=30, pid=self.program.process.pid)
        time.sleep(0.5)
        frame = self.display.window_geometry(dialog)
        # Without a window manager a new window gets the keyboard only when
        # asked; the user clip name is the first field of the dialog.
        self.display.xdotool("windowfocus", "--sync", dialog)
        self.display.key("ctrl+a")
        self.display.type_text(user_clip_name)
        if location is not None:
            # Creator, shooter and place name come before it in the tab order.
            self.display.key("Tab", "Tab", "Tab", "Tab", "ctrl+a")
            self.display.type_text(location)
        self.screenshot("metadata-dialog")
        ok = wait_until(lambda: self.display.grab().find(frame, near((0xF1, 0, 0), 8)), 30, what="the OK button")
        self.display.click((ok[0] + ok[2]) // 2, (ok[1] + ok[3]) // 2)
        confirmation = self.display.find_window("Confirmation", timeout=30, pid=self.program.process.pid)
        time.sleep(0.5)
        self.screen_shot_all("metadata-confirmation")
        # The buttons' texts are the white pixels of the lower half; "Yes"
        # is the left one.
        cx, cy, cw, ch = self.display.window_geometry(confirmation)
        texts = self.display.grab().find((cx, cy + ch // 2, cw, ch - ch // 2), lambda p: min(p) > 200)
        self.display.click(texts[0] + 12, (texts[1] + texts[3]) // 2)

    def close(self):
        self.display.request_close(self.window)

