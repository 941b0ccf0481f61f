"""Installs the build under a prefix whose path holds a blank and checks what
a desktop's application menu takes from it: the desktop entry, valid for
desktop-file-validate, starting the installed program by its full path; the
icon it names in every size of the hicolor theme; and the window's icon
(Trellick.ico) made of the same images, up to 256 pixels. With --read-only
the build tree is mounted read-only for the installation (in a mount
namespace of its own): the installation writes nothing into it; where no such
namespace can be made the test is skipped."""

import argparse
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
WINDOW_ICON_SIZES = SIZES[:-1]
SKIPPED = 77

# Installs from the build tree made read-only for this command alone.
READ_ONLY_INSTALL = r'''
mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 90
if test -w "$1"; then exit 91; fi
exec cmake --install "$1" --prefix "$2"
'''


def install(build, prefix, read_only):
    """Runs cmake --install; None when done, else the reason it was not."""
    command = ["cmake", "--install", build, "--prefix", prefix]
    if read_only:
        namespace = ["unshare", "--mount", "--propagation", "private"]
        if os.geteuid() != 0:
            namespace.insert(1, "--map-root-user")
        command = namespace + ["sh", "-c", READ_ONLY_INSTALL, "sh", build, prefix]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode in (90, 91) or (read_only and result.returncode != 0 and "unshare" in result.stdout):
        return "skipped"
    if result.returncode != 0:
        return "cmake --install failed (%d):\n%s" % (result.returncode, result.stdout)
    return None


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
    parser.add_argument("--read-only", action="store_true")
    args = parser.parse_args()
    if shutil.which("desktop-file-validate") is None:
        print("FAILED: desktop-file-validate (desktop-file-utils) is missing")
        return 1
    problems = []
    root = tempfile.mkdtemp(prefix="trellick-install-")
    try:
        prefix = os.path.join(root, "Trellick Lite")
        failure = install(os.path.abspath(args.build), prefix, args.read_only)
        if failure == "skipped":
            print("SKIPPED: no mount namespace with a read-only build tree can be made here")
            return SKIPPED
        if failure:
            print("FAILED: %s" % failure)
            return 1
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
            if size in WINDOW_ICON_SIZES and window_icons.get((size, size)) != image:
                problems.append("the window's icon has no image of %d pixels equal to the menu's" % size)
        if sorted(window_icons) != [(s, s) for s in WINDOW_ICON_SIZES]:
            problems.append("the window's icon holds the sizes %r" % sorted(window_icons))
    finally:
        shutil.rmtree(root, ignore_errors=True)

    for problem in problems:
        print("FAILED: %s" % problem)
    print("PASSED" if not problems else "FAILED")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
