"""Streaming reader of multipart/form-data bodies.

Part bodies are handed to a sink chosen per part, so a large upload never
sits in memory.  The whole body (its declared length) is always consumed,
also when it turns out to be malformed, so the connection stays usable.
"""

import email.message
import email.utils

CHUNK = 256 * 1024
MAX_HEADER_BYTES = 16 * 1024


class MultipartError(ValueError):
    pass


def header_params(value):
    """(main value, {param: value}) of a header such as Content-Type or
    Content-Disposition; quoted parameters are unquoted."""
    message = email.message.Message()
    message["x"] = value
    params = message.get_params(header="x") or []
    if not params:
        return "", {}
    main = params[0][0].lower()
    out = {}
    for key, val in params[1:]:
        out[key.lower()] = email.utils.collapse_rfc2231_value(val)
    return main, out


def boundary_of(content_type):
    main, params = header_params(content_type or "")
    if not main.startswith("multipart/"):
        raise MultipartError("not a multipart body: %r" % content_type)
    boundary = params.get("boundary")
    if not boundary or len(boundary) > 200:
        raise MultipartError("multipart body without a usable boundary")
    return boundary.encode("latin-1", "replace")


class _Source:
    def __init__(self, reader, length):
        self.reader = reader
        self.remaining = length
        self.buf = b""

    def fill(self):
        if self.remaining <= 0:
            return False
        data = self.reader.read(min(CHUNK, self.remaining))
        if not data:
            self.remaining = 0
            return False
        self.remaining -= len(data)
        self.buf += data
        return True

    def drain(self):
        self.buf = b""
        while self.remaining > 0:
            data = self.reader.read(min(CHUNK, self.remaining))
            if not data:
                break
            self.remaining -= len(data)


def _parse_headers(block):
    headers = []
    for line in block.decode("utf-8", "replace").split("\r\n"):
        if not line:
            continue
        name, sep, value = line.partition(":")
        if not sep:
            raise MultipartError("malformed part header %r" % line)
        headers.append([name.strip(), value.strip()])
    return headers


def parse(reader, length, boundary, open_sink):
    """Reads length bytes of a multipart body.  open_sink(headers) returns an
    object with write(bytes) and close() for each part.  Returns the list of
    parts as {"headers": [[name, value], ...], "size": n, "sink": sink}."""
    source = _Source(reader, length)
    delim = b"--" + boundary
    parts = []
    try:
        # Preamble up to the first delimiter.
        while True:
            index = source.buf.find(delim)
            if index >= 0 and (index == 0 or source.buf[index - 2:index] == b"\r\n"):
                source.buf = source.buf[index + len(delim):]
                break
            if not source.fill():
                raise MultipartError("no multipart boundary in the body")
        while True:
            while len(source.buf) < 2 and source.fill():
                pass
            if source.buf.startswith(b"--"):
                return parts
            # Transport padding, then CRLF.
            while b"\r\n" not in source.buf[:64] and source.fill():
                pass
            end = source.buf.find(b"\r\n")
            if end < 0 or source.buf[:end].strip(b" \t"):
                raise MultipartError("malformed multipart delimiter line")
            source.buf = source.buf[end + 2:]
            while True:
                end = source.buf.find(b"\r\n\r\n")
                if end >= 0 or source.buf.startswith(b"\r\n"):
                    break
                if len(source.buf) > MAX_HEADER_BYTES or not source.fill():
                    raise MultipartError("part headers not terminated")
            if source.buf.startswith(b"\r\n"):
                headers, source.buf = [], source.buf[2:]
            else:
                headers = _parse_headers(source.buf[:end])
                source.buf = source.buf[end + 4:]
            sink = open_sink(headers)
            part = {"headers": headers, "size": 0, "sink": sink}
            parts.append(part)
            marker = b"\r\n" + delim
            while True:
                index = source.buf.find(marker)
                if index >= 0:
                    sink.write(source.buf[:index])
                    part["size"] += index
                    source.buf = source.buf[index + len(marker):]
                    break
                keep = len(marker) - 1
                if len(source.buf) > keep:
                    chunk = source.buf[:-keep]
                    sink.write(chunk)
                    part["size"] += len(chunk)
                    source.buf = source.buf[-keep:]
                if not source.fill():
                    raise MultipartError("multipart body ends inside a part")
            sink.close()
    finally:
        source.drain()
