#!/usr/bin/env python3
"""The whole program on the screens of desktops: X servers of 1920x1080 and
1366x768 pixels whose root holds the X resource Xft.dpi, as a desktop sets
its dpi. The window opens within the screen, scaled by the desktop's exact
factor (1.5 at 144 dpi), however long the download folder is; the user's own
Qt scaling variables still decide; and the window offers the program's icon
in the sizes of the installed one."""

import os
import subprocess
import time

from e2e_support import Display, Session, dataset_dates, run
from trellick_e2e.xwindow import near

TITLE = "Trellick Lite Ver."
HEADER = (0x33, 0x33, 0x33)
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
LONG_FOLDER_LENGTH = 150

# (screen, Xft.dpi or None, the user's variables, the window's size in pixels:
# exact, or None for "as large as the screen allows")
CASES = [
    ((1920, 1080), 144, {}, (1440, 1064)),
    ((1920, 1080), 96, {}, (960, 709)),
    ((1920, 1080), 192, {}, None),
    ((1366, 768), 144, {}, None),
    ((1366, 768), 96, {}, (960, 709)),
    # Without a desktop's dpi the X server's own (100 dpi) does not scale.
    ((1920, 1080), None, {}, (960, 709)),
    # The user's scaling variables win over the desktop's dpi.
    ((1920, 1080), 144, {"QT_SCALE_FACTOR": "1"}, (960, 709)),
    ((1920, 1080), 144, {"QT_SCALE_FACTOR_ROUNDING_POLICY": "Round"}, (1920, 1080)),
]


def set_desktop_dpi(display, dpi):
    subprocess.run(["xrdb", "-nocpp", "-merge"], input="Xft.dpi: %d\n" % dpi, text=True, env=display.env(),
                   check=True)


def wait_drawn(display, window, timeout=120):
    """The window's geometry once it holds still and its header is drawn."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        frame = display.window_geometry(window)
        if frame == last and frame[2] > 0 and frame[3] > 0:
            x, y = max(0, frame[0]) + 4, max(0, frame[1]) + 4
            if x < display.width and y < display.height and near(HEADER, 4)(display.grab().pixel(x, y)):
                return frame
        last = frame
        time.sleep(0.5)
    raise TimeoutError("the main window was not drawn")


def icon_sizes(display, window):
    """Sizes of the images in the window's _NET_WM_ICON."""
    out = subprocess.run(["xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON"], env=display.env(),
                         capture_output=True, text=True, check=True).stdout
    values = [int(v) for v in out.split("=", 1)[1].replace("\n", " ").split(",")] if "=" in out else []
    sizes = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        sizes.append(width if width == height else (width, height))
        values = values[2 + width * height:]
    return sorted(sizes)


def desktop_dpi():
    with Session("desktop-dpi", shots=2, clips=1, seconds=1) as s:
        folder = os.path.join(s.root, "footage")
        while len(folder) < LONG_FOLDER_LENGTH:
            folder += "/crew-one-camera-a-day-two"
        folder = folder[:LONG_FOLDER_LENGTH]
        os.makedirs(folder)
        s.program.configure_for(s.service, dataset_dates(s.service), auto_combine=False)
        for folder_case in ("short", "long"):
            if folder_case == "long":
                s.program.configure(**{"Local.Download.DirectoryPath": folder})
            for (width, height), dpi, variables, expected in CASES:
                # The long folder on the desktops' own settings.
                if folder_case == "long" and (variables or not dpi):
                    continue
                name = "%dx%d-%s-%s%s" % (width, height, "%ddpi" % dpi if dpi else "no-dpi", folder_case,
                                          "".join("-%s=%s" % item for item in sorted(variables.items())))
                display = Display(width, height)
                display.start(use_existing="")
                try:
                    if dpi:
                        set_desktop_dpi(display, dpi)
                    s.program.start(display, variables)
                    window = display.find_window(TITLE, pid=s.program.process.pid)
                    x, y, w, h = wait_drawn(display, window)
                    os.makedirs(s.shots_dir, exist_ok=True)
                    display.screenshot(os.path.join(s.shots_dir, name + ".png"))
                    print("%s: window %d,%d %dx%d" % (name, x, y, w, h))
                    s.check(x >= 0 and y >= 0 and x + w <= width and y + h <= height,
                            "%s: the window %d,%d %dx%d is not within the screen" % (name, x, y, w, h))
                    if expected is not None:
                        s.check((w, h) == expected, "%s: the window is %dx%d, not %dx%d" % ((name, w, h) + expected))
                    else:
                        # As large as the screen allows: no more than a pixel of
                        # rounding short of its width or height.
                        s.check(w >= width - 2 or h >= height - 2,
                                "%s: the window %dx%d does not use the screen" % (name, w, h))
                    if folder_case == "short" and not variables and dpi == 144:
                        sizes = icon_sizes(display, window)
                        s.check(sizes == ICON_SIZES, "%s: the window's icon has the sizes %s" % (name, sizes))
                    display.request_close(window)
                    s.check(s.program.wait(120) == 0, "%s: the program did not end normally" % name)
                finally:
                    if s.program.running():
                        s.program.kill()
                    display.stop()
        return not s.failed


if __name__ == "__main__":
    run(desktop_dpi)
