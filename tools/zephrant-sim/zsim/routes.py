"""The service's REST endpoints (paths relative to the base URL)."""

import mimetypes
import os
import re
from urllib.parse import parse_qsl

from . import clipdoc, feeds, metadata, multipart, query, reply, synthetic, uploads
from .ranges import UNSATISFIABLE, changed_bytes, if_range_holds, parse_range, validators

SERVICE_DOCUMENT = '<?xml version="1.0" encoding="UTF-8"?><service version="2.0"/>'
MAX_SMALL_BODY = 1024 * 1024

_SHOT_FEED = re.compile(r"rest/shots/(-?[0-9]+)/atom")
_SHOT = re.compile(r"rest/shots/(-?[0-9]+)")
_CLIP_FEED = re.compile(r"rest/clips/(-?[0-9]+)/atom")
_CLIP_METADATA = re.compile(r"rest/clips_metadata/(-?[0-9]+)")


class Request:
    """One request as the routes see it."""

    def __init__(self, app, method, rel, params, headers, body, note, fault):
        self.app = app
        self.method = method
        self.rel = rel
        self.params = params
        self.headers = headers
        self.body = body          # RequestBody
        self.note = note          # journal entry; routes add what they learn
        self.fault = fault        # fault rule acting on this request, or None


def _allowed(req, *methods):
    if req.method in methods or (req.method == "HEAD" and "GET" in methods):
        return None
    return reply.empty(405, headers=[("Allow", ", ".join(methods))])


def handle(req):
    # Several modules may serve one path with different methods (a camcorder
    # is read and deleted by one, sent metadata by another): the first entry
    # that allows the method answers; 405 lists what all of them allow.
    refused = []
    for pattern, methods, func in _TABLE:
        if isinstance(pattern, str):
            if req.rel != pattern:
                continue
            args = ()
        else:
            match = pattern.fullmatch(req.rel)
            if not match:
                continue
            args = match.groups()
        if _allowed(req, *methods) is None:
            return func(req, *args)
        refused += [m for m in methods if m not in refused]
    if refused:
        return _allowed(req, *refused)
    if req.rel.startswith("ftproot/"):
        return _allowed(req, "GET") or serve_file(req)
    return reply.text(404, "Not Found")


# ----- login, traffic, deletion --------------------------------------------
def services(req):
    return reply.xml(SERVICE_DOCUMENT)


def traffic_report(req):
    raw = req.body.read_all(MAX_SMALL_BODY)
    if raw is None:
        return reply.text(413, "body too large")
    fields = dict(parse_qsl(raw.decode("utf-8", "replace"), keep_blank_values=True))
    req.note["form"] = fields
    if not re.fullmatch(r"-?[0-9]+", fields.get("size", "")) or not fields.get("type"):
        return reply.text(400, "size (a number) and type are required")
    req.app.record_traffic(fields)
    return reply.empty(200)


def delete_shot(req, number):
    if not req.app.store.delete_shot(int(number)):
        return reply.text(404, "no such shot")
    return reply.empty(200)


# ----- feeds ---------------------------------------------------------------
def shot_feed(req):
    store = req.app.store
    try:
        page = query.page_number(req.params)
        with store.lock:
            shots = query.select_shots(store, req.params)
            size = store.page_size
            items, has_next = query.page_slice(shots, page, size)
            extra = _synthetic_entries(req, page)

            def render():
                return feeds.shot_feed(store, req.app.urls, items, req.params, page, size,
                                       len(shots) + len(extra), has_next, extra).encode("utf-8")
            body = synthetic.page(store, req.app.urls, req.fault, req.params, render) if extra else render()
    except query.QueryError as exc:
        return reply.text(400, str(exc))
    return reply.atom(body)


def _synthetic_entries(req, page):
    """The synthetic shots that the fault rule entries:N adds to the first
    page of a shot feed not narrowed to one global shot id."""
    rule = req.fault
    if rule is None or rule.action != "entries" or page != 1 or query.last(req.params, "global_shot_id"):
        return []
    return synthetic.entries(req.app.store, req.app.urls, rule.number(0), req.params)


def clip_feed(req, number):
    store = req.app.store
    try:
        page = query.page_number(req.params)
    except query.QueryError as exc:
        return reply.text(400, str(exc))
    with store.lock:
        shot = store.shot(int(number))
        if shot is None:
            return reply.text(404, "no such shot")
        size = store.page_size
        items, has_next = query.page_slice(shot["clips"], page, size)
        text = feeds.clip_feed(store, req.app.urls, shot, items, req.params, page, size, has_next)
    return reply.atom(text)


def file_feed(req, number):
    store = req.app.store
    try:
        page = query.page_number(req.params)
    except query.QueryError as exc:
        return reply.text(400, str(exc))
    with store.lock:
        found = store.clip(int(number))
        if found is None:
            return reply.text(404, "no such clip")
        shot, clip = found
        titles = feeds.file_titles(clip)
        size = store.page_size
        items, has_next = query.page_slice(titles, page, size)
        text = feeds.file_feed(req.app.urls, shot, clip, items, req.params, page, size,
                               len(titles), has_next)
    return reply.atom(text)


# ----- clip metadata ---------------------------------------------------------
def clip_metadata(req, number):
    store = req.app.store
    number = int(number)
    if req.method == "PUT":
        body = req.body.read_all(MAX_SMALL_BODY)
        if body is None:
            return reply.text(413, "body too large")
        try:
            values = clipdoc.parse_editable(body)
        except clipdoc.MetadataError as exc:
            return reply.text(400, str(exc))
        if not store.set_editable(number, values):
            return reply.text(404, "no such clip")
        return reply.empty(200)
    with store.lock:
        found = store.clip(number)
        if found is None:
            return reply.text(404, "no such clip")
        return reply.xml(clipdoc.editable_document(found[1]))


# ----- upload ---------------------------------------------------------------
def upload(req):
    body = req.body
    try:
        boundary = multipart.boundary_of(req.headers.get("Content-Type"))
    except multipart.MultipartError as exc:
        return reply.text(400, str(exc))
    if body.length is None:
        return reply.text(411, "Content-Length required")
    folder = req.app.upload_dir
    chosen = {}

    def open_sink(headers):
        disposition = next((v for k, v in headers if k.lower() == "content-disposition"), "")
        _, params = multipart.header_params(disposition)
        if params.get("name") == "file" and "sink" not in chosen:
            chosen["name"] = params.get("filename", "")
            chosen["sink"] = uploads.FileSink(folder)
            return chosen["sink"]
        return uploads.MemorySink()

    try:
        parts = multipart.parse(body, body.length, boundary, open_sink)
    except (multipart.MultipartError, OSError) as exc:
        if "sink" in chosen:
            chosen["sink"].discard()
        return reply.text(400, "malformed multipart body: %s" % exc)
    req.note["parts"] = [{"headers": p["headers"], "size": p["size"]} for p in parts]
    if "sink" not in chosen:
        return reply.text(400, 'no part named "file"')
    name = uploads.sanitise_name(chosen["name"])
    chosen["sink"].commit(name)
    req.note["stored"] = name
    return reply.empty(200)


# ----- files ------------------------------------------------------------------
def file_size(app, rel):
    """Size of the file at rel below the base URL, or 0 when there is none."""
    target = app.store.resolve_file(rel)
    if target is None:
        return 0
    kind, value = target
    if kind == "document":
        return len(app.store.clip_document(value).encode("utf-8"))
    try:
        return os.path.getsize(value)
    except OSError:
        return 0


def _content_type(path):
    ext = os.path.splitext(path)[1].lower()
    return {".mp4": "video/mp4", ".jpg": "image/jpeg", ".xml": "text/xml",
            ".bin": "application/octet-stream"}.get(
                ext, mimetypes.guess_type(path)[0] or "application/octet-stream")


def serve_file(req):
    target = req.app.store.resolve_file(req.rel)
    if target is None:
        return reply.text(404, "Not Found")
    kind, value = target
    if kind == "document":
        data = req.app.store.clip_document(value).encode("utf-8")
        size, path = len(data), None
    else:
        path = value
        try:
            stat = os.stat(path)
        except OSError:
            return reply.text(404, "Not Found")
        size = stat.st_size
        data = None
    ctype = _content_type(req.rel)
    action = req.fault.action if req.fault else None
    if action == "cut":
        size = min(size, req.fault.number(0))
    headers = [("Accept-Ranges", "bytes")]
    etag = modified = None
    if path is not None:
        etag, modified = validators(stat, action == "changed")
        headers += [("ETag", etag), ("Last-Modified", modified)]
    # A range holds only for the version that If-Range names: another gets the whole file.
    use_range = action not in ("norange", "badchunk") and if_range_holds(req.headers.get("If-Range"), etag, modified)
    wanted = parse_range(req.headers.get("Range"), size) if use_range else None
    if wanted == UNSATISFIABLE:
        return reply.empty(416, headers=[("Content-Range", "bytes */%d" % size)])
    if wanted is None:
        status, first, count = 200, 0, size
    else:
        status, first, count = 206, wanted[0], wanted[1] - wanted[0] + 1
        headers.append(("Content-Range", "bytes %d-%d/%d" % (wanted[0], wanted[1], size)))
    if action == "changed" and path is not None:
        with open(path, "rb") as f:
            f.seek(first)
            data = changed_bytes(f.read(count), first)
        return reply.Reply(status, data, ctype, headers)
    if data is not None:
        return reply.Reply(status, data[first:first + count], ctype, headers)
    return reply.Reply(status, content_type=ctype, headers=headers, file=(path, first, count))


_TABLE = [
    ("rest/services", ("GET",), services),
    ("rest/trafficreport", ("POST",), traffic_report),
    ("rest/shots/atom", ("GET",), shot_feed),
    (_SHOT_FEED, ("GET",), clip_feed),
    (_SHOT, ("DELETE",), delete_shot),
    (_CLIP_FEED, ("GET",), file_feed),
    (_CLIP_METADATA, ("GET", "PUT"), clip_metadata),
    ("rest/upload/proxy", ("POST",), upload),
]

from .devices import ROUTES as _DEVICE_ROUTES  # noqa: E402  (camcorders)
_TABLE += _DEVICE_ROUTES
_TABLE += metadata.ROUTES
# Accounts and events keep their endpoints in modules of their own.
from . import events, users  # noqa: E402  (they import nothing of this module)
_TABLE += users.ROUTES + events.ROUTES
