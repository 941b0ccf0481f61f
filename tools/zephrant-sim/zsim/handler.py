"""HTTP transport: authentication, fault injection, sending replies, journal.

Every reply carries Content-Length; bodies are never chunked (unless a fault
rule asks for it) or compressed.
File bodies go out with socket.sendfile.
"""

import socket
import sys
import time
from http.server import BaseHTTPRequestHandler
from urllib.parse import urlsplit, unquote, parse_qs

from . import admin, faults, reply, routes
from .body import RequestBody, BodyError

GARBAGE = b"<<<this is not XML>>> \x00\x01 Service temporarily confused.\n"
JOURNAL_BODY_METHODS = ("POST", "PUT")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "ZephrantSim/1.0"
    sys_version = ""
    timeout = 300

    def do_GET(self):
        self._serve()

    do_HEAD = do_POST = do_PUT = do_DELETE = do_GET

    def setup(self):
        super().setup()
        # Headers and body go out in separate writes; without this, Nagle's
        # algorithm and delayed ACKs hold small replies back for 40 ms.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def version_string(self):
        return self.server_version

    def log_message(self, fmt, *args):
        if self.server.app.verbose:
            sys.stderr.write("%s %s\n" % (self.log_date_time_string(), fmt % args))

    # ----- one request ---------------------------------------------------
    def _serve(self):
        app = self.server.app
        started = time.monotonic()
        split = urlsplit(self.path)
        path = unquote(split.path, errors="replace")
        params = parse_qs(split.query, keep_blank_values=True)
        rel = app.relative(path)
        try:
            body = RequestBody(self.rfile, self.headers)
        except BodyError as exc:
            self.close_connection = True
            self._send(reply.text(400, str(exc)), None)
            return
        if rel is not None and (rel == "_admin" or rel.startswith("_admin/")):
            answer = self._guard(lambda: admin.handle(app, self.command, rel, params, body))
            self._finish_body(body)
            self._send(answer, None)
            return
        note = {
            "seq": app.journal.next_seq(), "method": self.command, "path": rel,
            "raw_path": split.path, "query": split.query, "params": params,
            "range": self.headers.get("Range"),
            "ignoreTraffic": self.headers.get("ignoreTraffic"),
            "content_type": self.headers.get("Content-Type"),
            "headers": _masked_headers(self.headers), "user": None, "fault": None,
        }
        rule = None
        if rel is None:
            answer = reply.text(404, "Not Found")
        else:
            user = app.auth.check(self.headers.get("Authorization"))
            if user is None:
                answer = reply.empty(401, headers=[("WWW-Authenticate", app.auth.challenge)])
            else:
                note["user"] = user
                rule = app.faults.take(self.command, rel)
                if rule:
                    note["fault"] = rule.text
                answer = self._guard(lambda: self._answer(app, rel, params, body, note, rule))
        self._finish_body(body)
        if self.command in JOURNAL_BODY_METHODS and "parts" not in note:
            # A password change's body is a password: the journal keeps no copy.
            if rel.rstrip("/").endswith("/password"):
                note["body"] = "***"
            else:
                note["body"] = body.head().decode("utf-8", "replace")
        # Recorded before the reply goes out, so a client that has its answer
        # finds the request in the journal.
        note["status"] = answer.status if answer is not None else 0
        note["length"] = answer.length if answer is not None else 0
        note["ms"] = round((time.monotonic() - started) * 1000, 1)
        app.journal.record(note)
        self._send(answer, rule)

    def _finish_body(self, body):
        """Reads what is left of the request body, so the connection stays in
        step for the next request; closes it when that fails."""
        try:
            body.drain()
        except (BodyError, OSError):
            self.close_connection = True

    def _guard(self, produce):
        try:
            return produce()
        except BodyError as exc:
            self.close_connection = True
            return reply.text(400, str(exc))
        except Exception as exc:  # a bug must not kill the connection silently
            sys.stderr.write("zephrant-sim: internal error on %s %s: %r\n"
                             % (self.command, self.path, exc))
            self.close_connection = True
            return reply.text(500, "internal error")

    def _answer(self, app, rel, params, body, note, rule):
        action = rule.action if rule else None
        if action == "delay":
            time.sleep(rule.number(0) / 1000.0)
        elif action in ("status", "fail"):
            code = rule.number(0) if action == "status" else rule.number(1, 503)
            text = rule.args[1] if action == "status" and len(rule.args) > 1 else ""
            return reply.Reply(code, text, "text/plain; charset=utf-8" if text else None)
        elif action == "page":
            return reply.Reply(200, rule.args[1] if len(rule.args) > 1 else "", rule.args[0])
        elif action == "416":
            size = routes.file_size(app, rel)
            return reply.empty(416, headers=[("Content-Range", "bytes */%d" % size)])
        elif action == "garbage":
            return reply.Reply(200, GARBAGE, "application/xml; charset=utf-8")
        elif action == "refuse":
            return reply.empty(401, headers=[("WWW-Authenticate", app.auth.challenge)])
        elif action == "redirect":
            return reply.empty(302)
        elif action == "moved":
            return reply.empty(302, headers=[("Location", rule.args[0])])
        elif action == "drop":
            return None
        req = routes.Request(app, self.command, faults.alias(rule, rel), params, self.headers, body, note, rule)
        return faults.rewrite(rule, routes.handle(req))

    # ----- sending -------------------------------------------------------
    def _send(self, answer, rule):
        """Sends the reply (None: drops the connection without one)."""
        if answer is None:
            self._hang_up()
            return
        chunked = rule is not None and rule.action in ("chunked", "badchunk")
        if chunked:
            self.close_connection = True
        self.send_response(answer.status)
        for name, value in answer.headers:
            self.send_header(name, value)
        if rule is not None and rule.action == "head":
            for index in range(rule.number(0)):
                self.send_header("X-Flood-%d" % index, "v")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(answer.length))
        if self.close_connection:
            self.send_header("Connection", "close")
        try:
            self.end_headers()
            if self.command == "HEAD":
                return
            if chunked:
                last = b"zz\r\n" if rule.action == "badchunk" else b"0\r\n\r\n"
                self._send_chunks(answer, min(answer.length, rule.number(0)), last)
                self._hang_up()
                return
            limit = answer.length
            pause_at = pause_ms = None
            if rule and rule.action == "close":
                limit = min(limit, rule.number(0))
            if rule and rule.action == "stall":
                pause_at, pause_ms = rule.number(0), rule.number(1)
            if rule and rule.action == "drip":
                self._send_drip(answer, limit, rule)
            else:
                self._send_body(answer, limit, pause_at, pause_ms, rule)
            if limit < answer.length:
                self._hang_up()
        except OSError:
            self.close_connection = True

    def _send_body(self, answer, limit, pause_at, pause_ms, rule):
        pieces = [(0, limit)]
        if pause_at is not None and pause_at < limit:
            pieces = [(0, pause_at), (pause_at, limit)]
        for index, (start, end) in enumerate(pieces):
            if index:
                # A test ends the pause by removing the rule when it has seen
                # what the pause was for.
                rule.removed.wait(pause_ms / 1000.0)
            if end > start:
                self._write(answer, start, end - start)

    def _send_drip(self, answer, limit, rule):
        """K bytes, then a byte every MS ms: never silent for long, never
        getting anywhere. The rest goes at once when the rule is removed."""
        at = min(rule.number(0), limit)
        if at > 0:
            self._write(answer, 0, at)
        while at < limit and not rule.removed.wait(rule.number(1) / 1000.0):
            self._write(answer, at, 1)
            at += 1
        if at < limit:
            self._write(answer, at, limit - at)

    def _send_chunks(self, answer, limit, last, piece=65536):
        """The first limit bytes as chunks, then last: the last chunk (a body
        that ends as if it were whole) or a size line of garbage."""
        for start in range(0, limit, piece):
            count = min(piece, limit - start)
            self.wfile.write(b"%x\r\n" % count)
            self._write(answer, start, count)
            self.wfile.write(b"\r\n")
        self.wfile.write(last)

    def _write(self, answer, start, count):
        if answer.file is None:
            # A view, not a slice: a slice of a large body is a copy of it.
            self.wfile.write(memoryview(answer.body)[start:start + count])
            return
        path, first, _ = answer.file
        with open(path, "rb") as f:
            self.connection.sendfile(f, first + start, count)

    def _hang_up(self):
        self.close_connection = True
        try:
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def _masked_headers(headers):
    out = {}
    for name, value in headers.items():
        if name.lower() in ("authorization", "proxy-authorization"):
            value = value.split(" ", 1)[0] + " ***"
        out[name] = value
    return out
