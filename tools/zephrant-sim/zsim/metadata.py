"""Metadata entries: the service's collection of named clip-metadata blocks,
the entries assigned to a member (its contributors) and sending metadata to
a camcorder.

  GET    rest/metadata/atom                       feed of all entries (?page=)
  POST   rest/metadata/                           register an Atom entry
  GET    rest/metadata/<n>/                       one entry
  DELETE rest/metadata/<n>                        delete an entry
  GET    rest/users/<c>/members/<u>/property/assigned_metadata/atom
                                                  entries that name <u> as contributor
  POST   rest/users/<c>/camcorders/<serial>/      send metadata to a camcorder

An entry's status progress is "Preparing" until metadata whose "id" is the
entry's id has been sent to a camcorder, then "Sent".
"""

import re
import threading
import xml.etree.ElementTree as ET

from . import query, reply, timefmt
from .xmltext import E, Raw, document, text_el

MAX_BODY = 256 * 1024
ATOM_NS = "http://www.w3.org/2005/Atom"

_ONE = re.compile(r"rest/metadata/(-?[0-9]+)/?")
_ASSIGNED = re.compile(r"rest/users/([^/]+)/members/([^/]+)/property/assigned_metadata/atom")
_CAMCORDER = re.compile(r"rest/users/([^/]+)/camcorders/([^/]+)/")
_state_lock = threading.Lock()


class MetadataStore:
    def __init__(self):
        self.lock = threading.Lock()
        self.entries = {}     # number -> entry dict, in registration order
        self.next_number = 1
        self.sent = []        # what was sent to camcorders, in order


def _state(app):
    with _state_lock:
        if getattr(app, "metadata", None) is None:
            app.metadata = MetadataStore()
        return app.metadata


def _local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else tag


def _strip_namespaces(root):
    for element in root.iter():
        element.tag = _local(element.tag)
    return root


def _read_xml(req):
    raw = req.body.read_all(MAX_BODY)
    if raw is None:
        return None, reply.text(413, "body too large")
    try:
        return _strip_namespaces(ET.fromstring(raw)), None
    except ET.ParseError as exc:
        return None, reply.text(400, "malformed XML: %s" % exc)


def _text(parent, name):
    child = parent.find(name)
    return "" if child is None or child.text is None else child.text


def _author(entry):
    author = entry.find("author")
    return "" if author is None else _text(author, "name")


# ----- writing entries and feeds --------------------------------------------
def _entry_element(req, number, entry):
    e = E("entry")
    e.add(text_el("title", entry["title"]))
    e.add(E("link", attrs=[("rel", "edit"), ("href", req.app.urls.api("rest/metadata/%d/" % number)),
                           ("type", "application/atom+xml")]))
    e.add(text_el("id", entry["id"]))
    e.add(text_el("updated", entry["updated"]))
    e.add(text_el("published", entry["published"]))
    e.add(E("author", children=[text_el("name", entry["author"])]))
    for name in entry["contributors"]:
        e.add(E("contributor", children=[text_el("name", name)]))
    e.add(E("category", attrs=entry["category"]))
    if entry["content"] is not None:
        e.add(Raw(ET.tostring(entry["content"], encoding="unicode")))
    status = E("Status", children=[text_el("Progress", entry["progress"])])
    e.add(E("summary", children=[status]))
    return e


def _feed(req, title, feed_id, rel_path, numbered, page):
    size = req.app.store.page_size
    items, has_next = query.page_slice(numbered, page, size)
    root = E("feed", attrs=[("xmlns", ATOM_NS)])
    root.add(text_el("title", title))
    root.add(E("link", attrs=[("rel", "self"), ("href", req.app.urls.api(rel_path))]))
    if has_next:
        root.add(E("link", attrs=[("rel", "next"),
                                  ("href", req.app.urls.api(rel_path) + "?page=%d" % (page + 1))]))
    root.add(E("author", children=[text_el("name", "Zephrant")]))
    root.add(text_el("updated", timefmt.format_datetime(timefmt.now(0))))
    root.add(text_el("id", feed_id))
    for number, entry in items:
        root.add(_entry_element(req, number, entry))
    return reply.atom(document(root))


# ----- routes -------------------------------------------------------------------
def collection(req):
    state = _state(req.app)
    root, failure = _read_xml(req)
    if failure:
        return failure
    if root.tag != "entry" or not _text(root, "title"):
        return reply.text(400, "an Atom entry with a title is required")
    category = root.find("category")
    now = timefmt.format_datetime(timefmt.now(0))
    with state.lock:
        number = state.next_number
        state.next_number += 1
        state.entries[number] = {
            "title": _text(root, "title"),
            "id": _text(root, "id") or "urn:zephrant:metadata:%d" % number,
            "updated": now, "published": now,
            "author": _author(root),
            "contributors": [_text(c, "name") for c in root.findall("contributor")],
            "category": sorted((category.attrib if category is not None else {}).items()),
            "content": root.find("content"),
            "progress": "Preparing",
        }
    req.note["metadata"] = number
    return reply.Reply(201, headers=[("Location", req.app.urls.api("rest/metadata/%d/" % number))])


def feed(req):
    state = _state(req.app)
    try:
        page = query.page_number(req.params)
    except query.QueryError as exc:
        return reply.text(400, str(exc))
    with state.lock:
        numbered = sorted(state.entries.items())
        return _feed(req, "Metadata", "urn:zephrant:metadata", "rest/metadata/atom", numbered, page)


def one(req, number):
    state = _state(req.app)
    number = int(number)
    with state.lock:
        entry = state.entries.get(number)
        if entry is None:
            return reply.text(404, "no such metadata")
        if req.method == "DELETE":
            del state.entries[number]
            return reply.empty(200)
        return reply.xml(document(_entry_element(req, number, entry)))


def assigned(req, company, member):
    state = _state(req.app)
    try:
        page = query.page_number(req.params)
    except query.QueryError as exc:
        return reply.text(400, str(exc))
    with state.lock:
        numbered = [(n, e) for n, e in sorted(state.entries.items()) if member in e["contributors"]]
        return _feed(req, "Assigned metadata of %s" % member, "urn:zephrant:%s:%s:assigned" % (company, member),
                     req.rel, numbered, page)


def camcorder(req, company, serial):
    state = _state(req.app)
    root, failure = _read_xml(req)
    if failure:
        return failure
    if root.tag != "entry" or not _text(root, "title"):
        return reply.text(400, "an entry with a title is required")
    content = _text(root, "content")
    if not content.startswith(" src=") or not content[len(" src="):].strip():
        return reply.text(400, 'content must be " src=" and a source')
    sent = {"company": company, "serial": serial, "title": _text(root, "title"), "id": _text(root, "id"),
            "author": _author(root), "src": content[len(" src="):]}
    with state.lock:
        state.sent.append(sent)
        for entry in state.entries.values():
            if sent["id"] and entry["id"] == sent["id"]:
                entry["progress"] = "Sent"
    req.note["sent"] = sent
    return reply.empty(200)


ROUTES = [
    ("rest/metadata/atom", ("GET",), feed),
    ("rest/metadata/", ("POST",), collection),
    (_ONE, ("GET", "DELETE"), one),
    (_ASSIGNED, ("GET",), assigned),
    (_CAMCORDER, ("POST",), camcorder),
]
