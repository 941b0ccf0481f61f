"""The Range header of a file request (single byte ranges only), and the
validators that name a version of a file (ETag, Last-Modified) for If-Range."""

import re
from email.utils import formatdate

UNSATISFIABLE = "unsatisfiable"

_SPEC = re.compile(r"^\s*bytes\s*=\s*([0-9]*)\s*-\s*([0-9]*)\s*$")


def parse_range(header, size):
    """None to send the whole file, (first, last) inclusive for a 206, or
    UNSATISFIABLE for a 416.  Headers that are not one well-formed byte range
    (other units, several ranges, a-b with b < a) are ignored, as HTTP allows."""
    if header is None:
        return None
    match = _SPEC.match(header)
    if not match:
        return None
    first, last = match.group(1), match.group(2)
    if first == "" and last == "":
        return None
    if first == "":
        suffix = int(last)
        if suffix == 0 or size == 0:
            return UNSATISFIABLE
        return (max(0, size - suffix), size - 1)
    first = int(first)
    if last != "" and int(last) < first:
        return None
    if first >= size:
        return UNSATISFIABLE
    end = size - 1 if last == "" else min(int(last), size - 1)
    return (first, end)


def validators(stat, changed=False):
    """(ETag, Last-Modified) of a file on disk: a strong ETag made of its size
    and modification time, and that time as an HTTP date.  The changed version
    of the file (fault "changed") has validators of its own."""
    etag = '"%x-%x%s"' % (stat.st_size, stat.st_mtime_ns, "-changed" if changed else "")
    modified = formatdate(stat.st_mtime + (86400 if changed else 0), usegmt=True)
    return etag, modified


def if_range_holds(header, etag, modified):
    """Whether a Range may be served: no If-Range, or one that names the
    current version (the strong ETag, or the Last-Modified date as sent)."""
    if header is None:
        return True
    header = header.strip()
    return etag is not None and header in (etag, modified)


# The head of a media file's first box, which its changed version keeps: a
# client that judges a video by its structure still sees one.
CHANGED_KEPT_HEAD = 8


def changed_bytes(data, offset=0):
    """The bytes from offset of the changed version of a file: each byte
    inverted but those of the first box's head, so the file keeps its size
    and its kind, and no other byte equals the original's."""
    kept = max(0, min(len(data), CHANGED_KEPT_HEAD - offset))
    return data[:kept] + bytes(b ^ 0xFF for b in data[kept:])
