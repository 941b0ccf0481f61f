"""Command line and server set-up of tools/zephrant-sim/run."""

import argparse
import ipaddress
import os
import resource
import socket
import sys
import threading
import time
from http.server import ThreadingHTTPServer

from .auth import BasicAuth
from .faults import FaultSet, FaultError
from .feeds import Urls
from .handler import Handler
from .journal import Journal
from .lifelog import LifeLog
from .store import Store, StoreError, DEFAULT_PAGE_SIZE

DEFAULT_USER = "demo"
DEFAULT_PASSWORD = "demo-password"


class App:
    """Everything the request handlers share."""

    def __init__(self, store, auth, journal, faults, prefix, upload_dir, verbose):
        self.store = store
        self.auth = auth
        self.journal = journal
        self.faults = faults
        self.prefix = prefix
        self.upload_dir = upload_dir
        self.verbose = verbose
        self.urls = None
        self._traffic = []
        self._traffic_lock = threading.Lock()

    def relative(self, path):
        """The path below the base URL, or None for a path outside it."""
        if not path.startswith(self.prefix):
            return None
        return path[len(self.prefix):]

    def record_traffic(self, fields):
        with self._traffic_lock:
            self._traffic.append(fields)

    def traffic(self):
        with self._traffic_lock:
            return list(self._traffic)


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 256
    allow_reuse_address = True
    # A failed accept (no file descriptor left, say) is retried after this
    # pause instead of at once, and logged at most once per this many seconds.
    ACCEPT_RETRY = 0.05
    ACCEPT_LOG_EVERY = 5.0

    def __init__(self, address, family, app, log):
        self.address_family = family
        self.app = app
        self.log = log
        self._accept_failures = 0
        self._accept_logged = None
        super().__init__(address, Handler)

    def get_request(self):
        # The standard server drops a failed accept without a word and tries
        # again at once: a server out of file descriptors spun, answered
        # nothing and logged nothing.
        try:
            return super().get_request()
        except OSError as exc:
            self._accept_failures += 1
            now = time.monotonic()
            if self._accept_logged is None or now - self._accept_logged >= self.ACCEPT_LOG_EVERY:
                self._accept_logged = now
                self.log.write("cannot accept a connection (%d failures so far): %s"
                               % (self._accept_failures, exc))
            time.sleep(self.ACCEPT_RETRY)
            raise

    def handle_error(self, request, client_address):
        self.log.error("error while serving %s" % (client_address,), *sys.exc_info())


def _prefix(text):
    text = "/" + text.strip("/") + "/"
    return "/" if text == "//" else text


def _loopback(host):
    if host == "localhost":
        return "127.0.0.1"
    try:
        address = ipaddress.ip_address(host)
    except ValueError:
        raise SystemExit("zephrant-sim: --bind needs a loopback address, not %r" % host)
    if not address.is_loopback:
        raise SystemExit("zephrant-sim: refusing to bind %s: loopback addresses only" % host)
    return host


def _raise_open_files_limit():
    """Every connection holds a file descriptor: the soft limit (often 1024)
    goes up to the hard one. Answers the limit in force."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft != hard:
        try:
            resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
            soft = hard
        except (ValueError, OSError):
            pass
    return soft


def parse_args(argv):
    p = argparse.ArgumentParser(prog="run", description="Simulated Zephrant service.")
    p.add_argument("--data", required=True, help="data set folder made by make-dataset")
    p.add_argument("--port", type=int, default=0, help="TCP port (0 = any free port)")
    p.add_argument("--bind", default="127.0.0.1", help="loopback address to listen on")
    p.add_argument("--user", default=DEFAULT_USER)
    p.add_argument("--password", default=DEFAULT_PASSWORD)
    p.add_argument("--page-size", type=int, default=DEFAULT_PAGE_SIZE)
    p.add_argument("--journal", help="append the request journal (JSON lines) to this file")
    p.add_argument("--prefix", default="/", help="path prefix of every endpoint, e.g. /svc/")
    p.add_argument("--files-base", help="base URL written into file links instead of the service's")
    p.add_argument("--fault", action="append", default=[], metavar="RULE",
                   help="fault rule PATTERN=ACTION[:ARG...][@N] (repeatable)")
    p.add_argument("--upload-dir", help="folder for uploads (default DATA/upload)")
    p.add_argument("--verbose", action="store_true", help="log each request to stderr")
    args = p.parse_args(argv)
    if args.page_size < 1:
        p.error("--page-size must be at least 1")
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    log = LifeLog()
    log.catch_errors()
    # A signal that comes before the server loop runs ends it as soon as it runs.
    stopping = threading.Event()
    log.watch_signals(stopping.set)
    host = _loopback(args.bind)
    try:
        store = Store(args.data, args.page_size)
    except StoreError as exc:
        raise SystemExit("zephrant-sim: %s" % exc)
    faults = FaultSet()
    try:
        for rule in args.fault:
            faults.add(rule)
    except FaultError as exc:
        raise SystemExit("zephrant-sim: %s" % exc)
    prefix = _prefix(args.prefix)
    upload_dir = os.path.abspath(args.upload_dir or os.path.join(args.data, "upload"))
    app = App(store, BasicAuth(args.user, args.password), Journal(args.journal), faults,
              prefix, upload_dir, args.verbose)
    open_files = _raise_open_files_limit()
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    server = Server((host, args.port), family, app, log)
    port = server.server_address[1]
    shown = "[%s]" % host if ":" in host else host
    base = "http://%s:%d%s" % (shown, port, prefix)
    app.urls = Urls(base, args.files_base)

    def stop():
        stopping.wait()
        server.shutdown()

    threading.Thread(target=stop, name="stop", daemon=True).start()
    print("listening on %s" % base, flush=True)
    log.write("listening on %s (open files limit %d)" % (base, open_files))
    status = 1
    try:
        server.serve_forever(poll_interval=0.2)
        status = 0
    except BaseException:
        log.error("the server loop failed", *sys.exc_info())
    finally:
        server.server_close()
        log.ended(status)
    return status
