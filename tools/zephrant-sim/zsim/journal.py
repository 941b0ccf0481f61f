"""The request journal: one JSON object per request, kept in memory and, when
a file is given, appended to it as JSON lines."""

import collections
import datetime
import json
import threading

MAX_IN_MEMORY = 100000


class Journal:
    def __init__(self, path=None):
        self.path = path
        self._lock = threading.Lock()
        # Kept as the lines they are written as: a read of the whole journal
        # then holds the lock only to copy them, not while it formats each
        # entry (which held every request being journaled for seconds).
        self._lines = collections.deque(maxlen=MAX_IN_MEMORY)
        self._seq = 0
        if path:
            open(path, "w", encoding="utf-8").close()

    def next_seq(self):
        with self._lock:
            self._seq += 1
            return self._seq

    def record(self, entry):
        entry.setdefault("time", datetime.datetime.now(datetime.timezone.utc)
                         .isoformat(timespec="milliseconds"))
        line = json.dumps(entry, ensure_ascii=False, sort_keys=True) + "\n"
        with self._lock:
            self._lines.append(line)
            if self.path:
                with open(self.path, "a", encoding="utf-8") as f:
                    f.write(line)

    def text(self):
        with self._lock:
            lines = list(self._lines)
        return "".join(lines)

    def reset(self):
        with self._lock:
            self._lines.clear()
            if self.path:
                open(self.path, "w", encoding="utf-8").close()
