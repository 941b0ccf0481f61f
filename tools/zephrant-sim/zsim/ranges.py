"""The Range header of a file request (single byte ranges only)."""

import re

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
