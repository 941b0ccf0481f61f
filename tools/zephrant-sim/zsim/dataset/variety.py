"""The people, devices, places and texts that the demo data set draws from.

Names hold blanks, apostrophes and non-ASCII letters on purpose; one author
holds "../" so that clients building folders from author names are tested
for staying inside their download folder.
"""

import hashlib

AUTHORS = [
    "Ana Lima",
    "Seán O'Connor",
    "Zoë Brontë",
    "José Ñúñez",
    "Kai Nakamura",
    "Ingrid Østby",
    "Марина Петрова",
]
TRAVERSAL_AUTHOR = "../../escape attempt"

DEVICES = [
    ("Tessmark", "QX-200 Field Cam"),
    ("Tessmark", "Reporter's Pocket 4K"),
    ("Kamerawerk", "Kaméra Ünit 7"),
    ("Tessmark", "ZX Ten"),
]

CATEGORIES = ["News", "Sports", "Documentary", "Weather"]

PLACES = [
    ("Harbour Front", "35.6581", "139.7017", "12.5"),
    ("Plaça Reial", "41.3801", "2.1753", "8"),
    ("Central Station", "52.5251", "13.3694", "34"),
    ("Städtisches Museum", "50.9375", "6.9603", "53"),
]

PROGRAMS = ["Morning Report", "Evening News", "Match Day", "Nature's Way"]

PURPOSES = ["Interview", "B-roll", "Live cross", "Établissement"]

OBJECTS = ["STORY-0417", "STORY-0522", "STORY-0630"]

MEDIA_IDS = ["MEDIA-A", "MEDIA-B", "MEDIA-C"]


def number(seed, *keys):
    """A stable pseudo-random number for (seed, keys): the same on every
    machine and Python version."""
    text = ":".join(str(k) for k in (seed,) + keys)
    return int.from_bytes(hashlib.sha256(text.encode("utf-8")).digest()[:8], "big")


def hex_id(seed, length, *keys):
    out = ""
    counter = 0
    while len(out) < length:
        text = ":".join(str(k) for k in (seed, counter) + keys)
        out += hashlib.sha256(text.encode("utf-8")).hexdigest().upper()
        counter += 1
    return out[:length]


def pick(items, seed, *keys):
    return items[number(seed, *keys) % len(items)]


def side_file_bytes(seed, clip_key, size):
    """Deterministic content of a BIN side file."""
    out = bytearray()
    counter = 0
    while len(out) < size:
        out += hashlib.sha256(("%s:%s:%d" % (seed, clip_key, counter)).encode()).digest()
        counter += 1
    return bytes(out[:size])
