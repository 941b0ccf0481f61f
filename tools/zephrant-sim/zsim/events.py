"""The service's events: the event list and new events.

Events live in memory in the order they were posted.  The list is one feed
page holding every event; each entry carries its fields in an "Events"
element.  Dates are "YYYY-MM-DD hh:mm:ss", optionally followed by an offset,
and are answered as they were posted.

- GET rest/events/atom[?media=M][&item=program_name|coverage_name]
  [&order=asc|desc]: every event (of medium M), in posting order or sorted;
  400 for another item or order.
- POST rest/events: an "entry" holding the fields directly; program_id,
  coverage_id, start_date and end_date are required: 201; 400 otherwise.
"""

import re
import threading
import xml.etree.ElementTree as ET

from . import query, reply
from .feeds import ATOM_NS
from .timefmt import format_datetime, now
from .xmltext import E, document, text_el

MAX_BODY = 64 * 1024
OFFSET_MINUTES = 9 * 60
FIELDS = ("program_id", "program_name", "target_item_program_id", "target_item_program_name",
          "coverage_id", "coverage_name", "target_item_coverage_id", "target_item_coverage_name",
          "start_date", "end_date", "media", "data1", "data2")
REQUIRED = ("program_id", "coverage_id", "start_date", "end_date")
SORT_KEYS = ("program_name", "coverage_name")
_DATE = re.compile(r"[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}([+-][0-9]{2}:[0-9]{2})?")

_registry_lock = threading.Lock()


class Events:
    def __init__(self):
        self.lock = threading.Lock()
        self.items = []

    def add(self, fields):
        with self.lock:
            event = dict(fields, number=len(self.items) + 1,
                         updated=format_datetime(now(OFFSET_MINUTES)))
            self.items.append(event)
            return event["number"]

    def list(self):
        with self.lock:
            return [dict(e) for e in self.items]


def events(app):
    """The events of this server, made on first use."""
    with _registry_lock:
        if getattr(app, "events", None) is None:
            app.events = Events()
        return app.events


def parse_event(body):
    """The fields of a posted event; ValueError for a body that is no event."""
    if body is None:
        raise ValueError("body too large")
    try:
        root = ET.fromstring(body)
    except ET.ParseError as exc:
        raise ValueError("body is not XML: %s" % exc)
    if root.tag.rsplit("}", 1)[-1] != "entry":
        raise ValueError("root must be entry")
    fields = {}
    for child in root:
        name = child.tag.rsplit("}", 1)[-1] if isinstance(child.tag, str) else ""
        if name in FIELDS:
            fields[name] = child.text or ""
    missing = [name for name in REQUIRED if not fields.get(name)]
    if missing:
        raise ValueError("%s is required" % missing[0])
    for name in ("start_date", "end_date"):
        if not _DATE.fullmatch(fields[name]):
            raise ValueError("%s must be YYYY-MM-DD hh:mm:ss[+hh:mm]" % name)
    return fields


def event_list(req):
    media = query.last(req.params, "media")
    item = query.last(req.params, "item")
    order = query.last(req.params, "order") or "asc"
    if item not in (None, "") + SORT_KEYS:
        return reply.text(400, "item must be one of %s" % ", ".join(SORT_KEYS))
    if order not in ("asc", "desc"):
        return reply.text(400, "order must be asc or desc")
    items = [e for e in events(req.app).list() if not media or e.get("media") == media]
    if item:
        items.sort(key=lambda e: (e.get(item, ""), e["number"]), reverse=order == "desc")
    feed = E("feed", attrs=[("xmlns", ATOM_NS)])
    feed.add(text_el("title", "events"))
    feed.add(E("link", attrs=[("rel", "self"), ("href", req.app.urls.api("rest/events/atom"))]))
    feed.add(text_el("id", "urn:zephrant:events"))
    feed.add(text_el("updated", format_datetime(now(OFFSET_MINUTES))))
    for event in items:
        entry = feed.add(E("entry"))
        entry.add(text_el("title", "event %d" % event["number"]))
        entry.add(text_el("id", "urn:zephrant:event:%d" % event["number"]))
        entry.add(text_el("updated", event["updated"]))
        fields = entry.add(E("Events"))
        for name in FIELDS:
            if event.get(name):
                fields.add(text_el(name, event[name]))
    return reply.atom(document(feed))


def add_event(req):
    try:
        fields = parse_event(req.body.read_all(MAX_BODY))
    except ValueError as exc:
        return reply.text(400, str(exc))
    events(req.app).add(fields)
    return reply.empty(201)


ROUTES = [
    ("rest/events/atom", ("GET",), event_list),
    ("rest/events", ("POST",), add_event),
]
