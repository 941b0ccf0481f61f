"""Shared pieces of the simulator's tests: data sets built once per run and
servers started as subprocesses on port 0."""

import atexit
import base64
import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import xml.dom.minidom
from urllib.parse import urlsplit

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUN = os.path.join(HERE, "run")
MAKE_DATASET = os.path.join(HERE, "make-dataset")
FIXTURE = os.path.join(HERE, "fixture")
USER = "demo"
PASSWORD = "demo-password"
ATOM = "{http://www.w3.org/2005/Atom}"

_root = tempfile.mkdtemp(prefix="zsim-tests-")
atexit.register(shutil.rmtree, _root, True)
_datasets = {}
_lock = threading.Lock()

# The main test set: more shots than one feed page, multi-clip shots.
MAIN = ("--shots", "23", "--clips-per-shot", "2", "--seconds", "1", "--seed", "7")


def scratch(name):
    path = tempfile.mkdtemp(prefix=name + "-", dir=_root)
    return path


def make_dataset(out, *options):
    subprocess.run([sys.executable, MAKE_DATASET, "--out", out] + list(options),
                   check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return out


def dataset(*options):
    """A data set made with these options, built once per test run."""
    with _lock:
        if options not in _datasets:
            _datasets[options] = make_dataset(scratch("data"), *options)
        return _datasets[options]


def load_index(data_dir):
    with open(os.path.join(data_dir, "dataset.json"), encoding="utf-8") as f:
        return json.load(f)


def auth_header(user=USER, password=PASSWORD):
    token = base64.b64encode(("%s:%s" % (user, password)).encode("utf-8")).decode("ascii")
    return "Basic " + token


class Response:
    def __init__(self, status, reason, headers, body):
        self.status = status
        self.reason = reason
        self.headers = headers
        self.body = body

    def header(self, name):
        return self.headers.get(name)

    def xml(self):
        return xml.dom.minidom.parseString(self.body)


class Server:
    """tools/zephrant-sim/run as a subprocess; stop() ends it."""

    def __init__(self, data_dir, *options):
        self.process = subprocess.Popen(
            [sys.executable, RUN, "--data", data_dir, "--port", "0"] + list(options),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        self.first_line = self.process.stdout.readline().decode("utf-8").rstrip("\n")
        if not self.first_line.startswith("listening on "):
            self.process.kill()
            self.process.wait()
            error = self.process.stderr.read().decode("utf-8", "replace")
            self.process.stdout.close()
            self.process.stderr.close()
            raise RuntimeError("server did not start: %r %s" % (self.first_line, error))
        self.url = self.first_line[len("listening on "):]
        parts = urlsplit(self.url)
        self.host, self.port, self.prefix = parts.hostname, parts.port, parts.path

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()

    def connection(self, timeout=60):
        return http.client.HTTPConnection(self.host, self.port, timeout=timeout)

    def request(self, method, rel, body=None, headers=None, auth=True, conn=None):
        """One request to base URL + rel (or to an absolute URL or path of
        this server); a fresh connection unless conn is given."""
        headers = dict(headers or {})
        if auth:
            headers.setdefault("Authorization", auth_header())
        own = conn is None
        conn = conn or self.connection()
        try:
            if rel.startswith("http://"):
                parts = urlsplit(rel)
                target = parts.path + ("?" + parts.query if parts.query else "")
            elif rel.startswith("/"):
                target = rel
            else:
                target = self.prefix + rel
            conn.request(method, target, body=body, headers=headers)
            r = conn.getresponse()
            data = r.read()
            return Response(r.status, r.reason, r.headers, data)
        finally:
            if own:
                conn.close()

    def get(self, rel, **kw):
        return self.request("GET", rel, **kw)

    def admin(self, method, path, data=None):
        body = None if data is None else (data if isinstance(data, str) else json.dumps(data))
        r = self.request(method, "_admin/" + path, body=body, auth=False)
        if r.status != 200:
            raise AssertionError("admin %s %s: %d %s" % (method, path, r.status, r.body))
        text = r.body.decode("utf-8")
        return json.loads(text) if r.header("Content-Type").startswith("application/json") else text

    def journal(self):
        text = self.admin("GET", "journal")
        return [json.loads(line) for line in text.splitlines() if line.strip()]


def entries(feed_dom):
    return feed_dom.documentElement.getElementsByTagName("entry")


def child_text(element, name):
    for node in element.childNodes:
        if node.nodeType == node.ELEMENT_NODE and node.tagName == name:
            return node.firstChild.nodeValue if node.firstChild else ""
    return None


def child(element, name):
    for node in element.childNodes:
        if node.nodeType == node.ELEMENT_NODE and node.tagName == name:
            return node
    return None


def titles(feed_dom):
    return [child_text(e, "title") for e in entries(feed_dom)]
