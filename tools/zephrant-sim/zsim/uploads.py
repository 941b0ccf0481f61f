"""Storing uploaded proxy files under the upload folder."""

import os
import re
import tempfile

MAX_NAME = 200
FALLBACK_NAME = "upload.bin"


def sanitise_name(name):
    """The file name to store an upload under: the last path piece of the
    client's name (either slash), with every character outside letters,
    digits, "." "_" "-" replaced by "_", leading dots removed (no hidden
    files, no "." or ".."), at most 200 characters."""
    name = (name or "").replace("\\", "/").rsplit("/", 1)[-1]
    name = re.sub(r"[^A-Za-z0-9._-]", "_", name).lstrip(".")
    name = name[:MAX_NAME]
    return name or FALLBACK_NAME


class FileSink:
    """Receives one part's bytes into a temporary file beside the target."""

    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        fd, self.temp_path = tempfile.mkstemp(prefix=".upload-", dir=folder)
        self.file = os.fdopen(fd, "wb")

    def write(self, data):
        self.file.write(data)

    def close(self):
        if not self.file.closed:
            self.file.close()

    def commit(self, name):
        """Moves the data to folder/name (replacing a file of that name)."""
        self.close()
        target = os.path.join(self.folder, name)
        if os.path.dirname(os.path.abspath(target)) != os.path.abspath(self.folder):
            raise ValueError("upload name leaves the upload folder: %r" % name)
        os.replace(self.temp_path, target)
        return target

    def discard(self):
        self.close()
        try:
            os.unlink(self.temp_path)
        except FileNotFoundError:
            pass


class MemorySink:
    """Keeps a small part (a form field) in memory; larger ones are cut."""

    def __init__(self, limit=64 * 1024):
        self.limit = limit
        self.data = b""

    def write(self, data):
        room = self.limit - len(self.data)
        if room > 0:
            self.data += data[:room]

    def close(self):
        pass

    def discard(self):
        pass
