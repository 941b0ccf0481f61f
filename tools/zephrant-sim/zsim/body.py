"""The body of an incoming request (Content-Length or chunked)."""

import io

CHUNK = 256 * 1024


class BodyError(ValueError):
    pass


class RequestBody:
    def __init__(self, rfile, headers):
        self.length = None
        self._remaining = 0
        self._stream = rfile
        self._kept = bytearray()     # first bytes, for the journal
        if "chunked" in (headers.get("Transfer-Encoding") or "").lower():
            data = _read_chunked(rfile)
            self._stream = io.BytesIO(data)
            self.length = self._remaining = len(data)
            return
        text = headers.get("Content-Length")
        if text is not None:
            if not text.strip().isdigit():
                raise BodyError("bad Content-Length %r" % text)
            self.length = self._remaining = int(text)

    def read(self, size=-1):
        if self._remaining <= 0:
            return b""
        if size < 0 or size > self._remaining:
            size = self._remaining
        data = self._stream.read(size)
        if not data:
            self._remaining = 0
            raise BodyError("connection closed inside the request body")
        self._remaining -= len(data)
        if len(self._kept) < 65536:
            self._kept += data[:65536 - len(self._kept)]
        return data

    def read_all(self, limit):
        """The whole body, or None (after draining it) when longer than limit."""
        if self.length is not None and self.length > limit:
            self.drain()
            return None
        out = bytearray()
        while self._remaining > 0:
            out += self.read(CHUNK)
        return bytes(out)

    def drain(self):
        while self._remaining > 0:
            self.read(CHUNK)

    def head(self):
        """Up to the first 64 KiB that were read."""
        return bytes(self._kept)


def _read_chunked(rfile):
    out = bytearray()
    while True:
        line = rfile.readline(1024)
        if not line:
            raise BodyError("connection closed inside a chunked body")
        size_text = line.split(b";", 1)[0].strip()
        try:
            size = int(size_text, 16)
        except ValueError:
            raise BodyError("bad chunk size %r" % size_text)
        if size == 0:
            while rfile.readline(1024) not in (b"\r\n", b"\n", b""):
                pass
            return bytes(out)
        data = rfile.read(size)
        if len(data) != size:
            raise BodyError("connection closed inside a chunk")
        out += data
        rfile.readline(1024)
