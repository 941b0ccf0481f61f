"""Installs the build under a prefix whose path holds a blank and checks what
a desktop's application menu takes from it: the desktop entry, valid for
desktop-file-validate, starting the installed program by its full path; the
icon it names in every size of the hicolor theme; and the window's icon
(Trellick.ico) made of the same images."""

import argparse
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def entry_values(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        group = None
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif "=" in line and group == "[Desktop Entry]":
                key, value = line.split("=", 1)
                values[key] = value
    return values


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def ico_images(path):
    """{size: PNG bytes} of an ICO file whose images are PNGs."""
    with open(path, "rb") as f:
        data = f.read()
    _, kind, count = struct.unpack("<HHH", data[:6])
    images = {}
    for i in range(count):
        width, height, _, _, _, _, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        image = data[offset:offset + length]
        images[png_size(image)] = image
    return kind, images


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--window-icon", required=True)
    args = parser.parse_args()
    if shutil.which("desktop-file-validate") is None:
        print("FAILED: desktop-file-validate (desktop-file-utils) is missing")
        return 1
    problems = []
    root = tempfile.mkdtemp(prefix="trellick-install-")
    try:
        prefix = os.path.join(root, "Trellick Lite")
        subprocess.run(["cmake", "--install", args.build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        entry = os.path.join(prefix, "share", "applications", "trellick-lite.desktop")
        if not os.path.isfile(entry):
            print("FAILED: no desktop entry at %s" % entry)
            return 1
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        if result.returncode != 0 or result.stdout.strip():
            problems.append("desktop-file-validate: %s%s" % (result.stdout, result.stderr))

        values = entry_values(entry)
        program = os.path.join(prefix, "bin", "trellick-lite")
        # The Exec value unescaped as a string (\\ is \), then split as its quoting says.
        command = shlex.split(values.get("Exec", "").replace("\\\\", "\\"))
        if command != [program]:
            problems.append("Exec starts %r, not the installed program %r" % (command, program))
        if values.get("TryExec") != program:
            problems.append("TryExec is %r, not %r" % (values.get("TryExec"), program))
        if not os.access(program, os.X_OK):
            problems.append("the installed program %s cannot be run" % program)
        if values.get("Type") != "Application" or values.get("Name") != "Trellick Lite":
            problems.append("type and name: %r, %r" % (values.get("Type"), values.get("Name")))

        kind, window_icons = ico_images(args.window_icon)
        if kind != 1:
            problems.append("%s is no icon file" % args.window_icon)
        for size in SIZES:
            path = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                                values.get("Icon", "") + ".png")
            if not os.path.isfile(path):
                problems.append("no icon of %d pixels at %s" % (size, path))
                continue
            with open(path, "rb") as f:
                image = f.read()
            if png_size(image) != (size, size):
                problems.append("%s is %r, not %d x %d" % (path, png_size(image), size, size))
            if window_icons.get((size, size)) != image:
                problems.append("the window's icon has no image of %d pixels equal to the menu's" % size)
        if sorted(window_icons) != [(s, s) for s in SIZES]:
            problems.append("the window's icon holds the sizes %r" % sorted(window_icons))
    finally:
        shutil.rmtree(root, ignore_errors=True)

    for problem in problems:
        print("FAILED: %s" % problem)
    print("PASSED" if not problems else "FAILED")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
