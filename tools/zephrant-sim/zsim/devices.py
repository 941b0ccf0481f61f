"""Camcorders of the companies: listing, description, registration and
removal, a member's camera profile and camcorders, and the camera clients'
stream pictures and commands.

- GET rest/users/{company}/camcorders/atom?page=N[&itemsperpage=K]: feed of
  the company's camcorders, an "entry" each with a "quorequipment" content.
- GET rest/users/{company}/camcorders/{serial}[/?nobody=true]: the
  "quorequipment" document (200 empty with nobody=true); 404 when unknown.
- POST rest/users/{company}/camcorders/[?errmsglang=..]: an Atom entry whose
  "quorequipment" has action "register" and a serial: 201; 409 when already
  registered; 400 for anything else.
- DELETE rest/users/{company}/camcorders/{serial}: 200; 404 when unknown.
- POST rest/users/{company}/members/{user}/quornwcon.zip: body
  "<password>..</password>" of the account: 200 with the archive; 401 for
  another member or password; 400 for a body that is not XML.
- GET rest/users/{company}/members/{user}/property/camcorders/atom?page=N:
  feed of the company's camcorders as the member's property.
- GET rest/clients/stream/{serial}: a JPEG picture; 404 for unknown serials.
- POST rest/clients/command/{command}: the body repeats the command: 200;
  400 otherwise.

The registry lives in memory for the life of the server and starts with two
camcorders of "my_company" (S1001, S1002).  Paths arrive percent-decoded, so
a serial or a name that held an encoded "/" shows up here as several segments
and is not found.
"""

import hashlib
import re
import threading
import xml.etree.ElementTree as ET

from . import feeds, query, reply
from .timefmt import format_datetime, now
from .xmltext import E, document, text_el

ATOM = "{http://www.w3.org/2005/Atom}"
MAX_BODY = 64 * 1024
_NAME = r"([^/]+)"

_CAMCORDERS_FEED = re.compile(r"rest/users/%s/camcorders/atom" % _NAME)
_CAMCORDERS = re.compile(r"rest/users/%s/camcorders/?" % _NAME)
_CAMCORDER = re.compile(r"rest/users/%s/camcorders/%s/?" % (_NAME, _NAME))
_PROFILE = re.compile(r"rest/users/%s/members/%s/quornwcon\.zip" % (_NAME, _NAME))
_MEMBER_CAMCORDERS = re.compile(r"rest/users/%s/members/%s/property/camcorders/atom" % (_NAME, _NAME))
_STREAM = re.compile(r"rest/clients/stream/%s" % _NAME)
_COMMAND = re.compile(r"rest/clients/command/%s" % _NAME)


class Registry:
    """The camcorders of each company, by serial, in registration order."""

    def __init__(self, offset_minutes):
        self.lock = threading.Lock()
        self.offset = offset_minutes
        self.companies = {}
        self.commands = []
        for serial, name, network in (("S1001", "Cam A", "N-1"), ("S1002", "Cam B", "N-2")):
            self.add("my_company", {"name": name, "type": "PXW-Z", "network_id": network,
                                    "serial": serial})

    def add(self, company, fields):
        cams = self.companies.setdefault(company, {})
        if fields["serial"] in cams:
            return False
        record = dict(fields)
        record["updated"] = format_datetime(now(self.offset))
        cams[fields["serial"]] = record
        return True


def registry(app):
    with _registry_lock:
        found = getattr(app, "camcorders", None)
        if found is None:
            found = Registry(app.store.offset_minutes)
            app.camcorders = found
        return found


_registry_lock = threading.Lock()


def _equipment(cam):
    status = E("status", children=[
        text_el("update", cam["updated"]),
        E("summary", children=[text_el("version", "1"), text_el("user", "demo")]),
        E("properties", children=[text_el("battery", "80"), text_el("media_type", "SxS")]),
        E("streaming", children=[text_el("network", "lte"), text_el("port", "1935"),
                                 E("device", children=[text_el("vendor", "zephrant"),
                                                       text_el("serial", cam["serial"])])]),
        E("ftp", children=[text_el("protocol", "sftp"), text_el("remained_proxy", "0")]),
    ])
    children = [text_el(k, cam[k]) for k in ("name", "type", "network_id", "serial") if cam.get(k)]
    children += [text_el("firmware", "1.00"), text_el("firmware_version", "1.00.0"), status]
    return E("quorequipment", attrs=[("version", "1.0")], children=children)


def _entry(cam):
    return E("entry", children=[
        text_el("title", cam.get("name") or cam["serial"]),
        text_el("id", "urn:zephrant:camcorder:" + cam["serial"]),
        text_el("updated", cam["updated"]),
        E("author", children=[text_el("name", "Zephrant")]),
        E("content", attrs=[("type", "text/xml")], children=[_equipment(cam), text_el("type", "camcorder")]),
    ])


def _page(req, cams, size_param):
    page = query.page_number(req.params)
    size = req.app.store.page_size
    wanted = query.last(req.params, size_param) if size_param else None
    if wanted and wanted.isdigit() and int(wanted) > 0:
        size = int(wanted)
    items, has_next = query.page_slice(cams, page, size)
    return page, size, items, has_next


def camcorder_feed(req, company):
    reg = registry(req.app)
    try:
        with reg.lock:
            cams = list(reg.companies.get(company, {}).values())
            page, size, items, has_next = _page(req, cams, "itemsperpage")
            text = feeds._feed(req.app.urls, company + " camcorders", "urn:zephrant:camcorders:" + company,
                               req.rel, req.params, page, size, len(cams), has_next,
                               format_datetime(now(reg.offset)), [_entry(c) for c in items])
    except query.QueryError as exc:
        return reply.text(400, str(exc))
    return reply.atom(text)


def member_camcorders(req, company, member):
    reg = registry(req.app)
    try:
        with reg.lock:
            cams = list(reg.companies.get(company, {}).values())
            page, size, items, has_next = _page(req, cams, None)
            entries = [E("entry", children=[text_el("title", c["serial"]),
                                            text_el("id", "urn:zephrant:member:%s:%s" % (member, c["serial"])),
                                            text_el("updated", c["updated"]), _entry(c),
                                            E("content", children=[_equipment(c)])]) for c in items]
            text = feeds._feed(req.app.urls, member + " camcorders", "urn:zephrant:member:" + member,
                               req.rel, req.params, page, size, len(cams), has_next,
                               format_datetime(now(reg.offset)), entries)
    except query.QueryError as exc:
        return reply.text(400, str(exc))
    return reply.atom(text)


def camcorder(req, company, serial):
    reg = registry(req.app)
    with reg.lock:
        cam = reg.companies.get(company, {}).get(serial)
        if req.method == "DELETE":
            if cam is None or req.rel.endswith("/"):
                return reply.text(404, "no such camcorder")
            del reg.companies[company][serial]
            return reply.empty(200)
        if cam is None:
            return reply.text(404, "no such camcorder")
        if query.last(req.params, "nobody") == "true":
            return reply.empty(200)
        return reply.xml(document(_equipment(cam)))


def register(req, company):
    raw = req.body.read_all(MAX_BODY)
    if raw is None:
        return reply.text(413, "body too large")
    try:
        root = ET.fromstring(raw)
    except ET.ParseError:
        return reply.text(400, "the body is not XML")
    equipment = root.find(ATOM + "content/" + ATOM + "quorequipment")
    if root.tag != ATOM + "entry" or equipment is None:
        return reply.text(400, "an Atom entry with a quorequipment is required")
    fields = {k: (equipment.findtext(ATOM + k) or "") for k in ("name", "type", "network_id", "serial")}
    req.note["registration"] = dict(fields, action=equipment.get("action"),
                                    author=root.findtext(ATOM + "author/" + ATOM + "name"),
                                    errmsglang=query.last(req.params, "errmsglang"))
    if equipment.get("action") != "register" or not fields["serial"]:
        return reply.text(400, "action register and a serial are required")
    reg = registry(req.app)
    with reg.lock:
        if not reg.add(company, fields):
            return reply.text(409, "camcorder already registered")
    return reply.empty(201)


def camera_profile(req, company, member):
    raw = req.body.read_all(MAX_BODY)
    if raw is None:
        return reply.text(413, "body too large")
    try:
        root = ET.fromstring(raw)
    except ET.ParseError:
        return reply.text(400, "the body is not XML")
    if root.tag != "password" or member != req.app.auth.user or (root.text or "") != req.app.auth.password:
        return reply.text(401, "wrong member or password")
    return reply.Reply(200, profile_bytes(company, member), "application/zip")


def profile_bytes(company, member):
    """The archive served as a member's camera profile."""
    return b"PK\x05\x06" + hashlib.sha256(("%s/%s" % (company, member)).encode("utf-8")).digest()


def stream_picture(req, name):
    reg = registry(req.app)
    with reg.lock:
        known = any(name in cams for cams in reg.companies.values())
    if not known:
        return reply.text(404, "no such stream")
    return reply.Reply(200, stream_bytes(name), "image/jpeg")


def stream_bytes(name):
    """The picture of a camcorder's stream."""
    seed = hashlib.sha256(name.encode("utf-8")).digest()
    return b"\xff\xd8\xff\xe0" + seed * 64 + b"\xff\xd9"


def command(req, name):
    raw = req.body.read_all(MAX_BODY)
    if raw is None:
        return reply.text(413, "body too large")
    req.note["command"] = raw.decode("utf-8", "replace")
    if raw.decode("utf-8", "replace") != name:
        return reply.text(400, "the body must repeat the command")
    reg = registry(req.app)
    with reg.lock:
        reg.commands.append(name)
    return reply.empty(200)


ROUTES = [
    (_CAMCORDERS_FEED, ("GET",), camcorder_feed),
    (_CAMCORDERS, ("POST",), register),
    (_CAMCORDER, ("GET", "DELETE"), camcorder),
    (_PROFILE, ("POST",), camera_profile),
    (_MEMBER_CAMCORDERS, ("GET",), member_camcorders),
    (_STREAM, ("GET",), stream_picture),
    (_COMMAND, ("POST",), command),
]
