"""Atom feeds of shots, clips and clip files.

Atom elements carry no prefix (default namespace); the three OpenSearch counts
are written with the literal prefix "opensearch:".  A "next" link is written
only when a further page exists.
"""

from urllib.parse import urlencode, quote

from .xmltext import E, Raw, document, text_el
from .timefmt import format_datetime, now

ATOM_NS = "http://www.w3.org/2005/Atom"
OPENSEARCH_NS = "http://a9.com/-/spec/opensearch/1.1/"
CATEGORY_SCHEME = "urn:zephrant:category"
FILE_ORDER = ("CLIP", "ICON", "JPGICON", "BIN", "PROXY", "VIDEO")


class Urls:
    """Absolute URLs: API links below the base, file links below the file base."""

    def __init__(self, base, files_base=None):
        self.base = base if base.endswith("/") else base + "/"
        files_base = files_base or self.base
        self.files_base = files_base if files_base.endswith("/") else files_base + "/"

    def api(self, rel):
        return self.base + rel

    def file(self, rel):
        return self.files_base + quote(rel)


def _feed(urls, title, feed_id, rel_path, params, page, size, total, has_next, updated, entries):
    def page_url(number):
        pairs = [(k, v) for k, values in params.items() if k != "page" for v in values]
        pairs.append(("page", str(number)))
        return urls.api(rel_path) + "?" + urlencode(pairs, quote_via=quote)

    feed = E("feed", attrs=[("xmlns", ATOM_NS), ("xmlns:opensearch", OPENSEARCH_NS)])
    feed.add(text_el("title", title))
    feed.add(E("link", attrs=[("rel", "self"), ("href", page_url(page))]))
    if has_next:
        feed.add(E("link", attrs=[("rel", "next"), ("href", page_url(page + 1))]))
    feed.add(E("author", children=[text_el("name", "Zephrant")]))
    feed.add(text_el("updated", updated))
    feed.add(text_el("id", feed_id))
    feed.add(text_el("opensearch:totalResults", total))
    feed.add(text_el("opensearch:startIndex", (page - 1) * size + 1))
    feed.add(text_el("opensearch:itemsPerPage", size))
    for entry in entries:
        feed.add(entry)
    return document(feed)


def _content(store, clip):
    main = store.clip_document(clip).split("\n", 1)[1]
    return E("content", attrs=[("type", "application/xml")], children=[Raw(main)])


def _common(shot):
    items = [text_el("updated", shot["updated"]),
             text_el("published", shot.get("published")),
             E("author", children=[text_el("name", shot["author"])]),
             E("category", attrs=[("scheme", CATEGORY_SCHEME), ("term", shot["category"])])]
    return [i for i in items if i is not None]


def _newest(store):
    if not store.shots():
        return format_datetime(now(store.offset_minutes))
    return store.derived("newest_update", lambda: max(s["updated"] for s in store.shots()))


def _first_file(clip, *titles):
    for title in titles:
        if title in clip["files"]:
            return clip["files"][title]["path"]
    return None


def shot_entry(store, urls, shot):
    first = shot["clips"][0]
    entry = E("entry")
    entry.add(text_el("title", shot["number"]))
    entry.add(E("link", attrs=[("rel", "alternate"), ("type", "application/atom+xml"),
                                ("href", urls.api("rest/shots/%d/atom" % shot["number"])),
                                ("src", urls.file(_first_file(first, "PROXY", "VIDEO")))]))
    icon = urls.file(first["files"]["ICON"]["path"])
    entry.add(E("icon", attrs=[("rel", "icon"), ("href", icon), ("src", icon),
                                ("type", "image/jpeg")]))
    entry.add(text_el("id", "urn:zephrant:shot:%d" % shot["number"]))
    for item in _common(shot):
        entry.add(item)
    entry.add(_content(store, first))
    return entry


def clip_entry(store, urls, shot, clip):
    entry = E("entry")
    entry.add(text_el("title", clip["number"]))
    entry.add(E("link", attrs=[("rel", "alternate"), ("type", "application/atom+xml"),
                                ("href", urls.api("rest/clips/%d/atom" % clip["number"]))]))
    entry.add(E("link", attrs=[("rel", "related"), ("type", "application/atom+xml"),
                                ("href", urls.api("rest/shots/%d/atom" % shot["number"]))]))
    entry.add(E("link", attrs=[("rel", "metadata"), ("type", "application/xml"),
                                ("href", urls.api("rest/clips_metadata/%d" % clip["number"]))]))
    entry.add(text_el("id", "urn:zephrant:clip:%d" % clip["number"]))
    for item in _common(shot):
        entry.add(item)
    entry.add(_content(store, clip))
    return entry


def file_entry(urls, shot, clip, title):
    info = clip["files"][title]
    return E("entry", children=[
        text_el("title", title),
        text_el("id", "urn:zephrant:file:%d:%s" % (clip["number"], title)),
        text_el("updated", shot["uploaded"]),
        E("content", attrs=[("type", info["type"]), ("src", urls.file(info["path"]))]),
    ])


def shot_feed(store, urls, shots, params, page, size, total, has_next, extra=()):
    """extra: entries made beforehand, placed after those of the shots."""
    return _feed(urls, "Shots", "urn:zephrant:shots", "rest/shots/atom", params, page, size,
                 total, has_next, _newest(store),
                 [shot_entry(store, urls, s) for s in shots] + list(extra))


def clip_feed(store, urls, shot, clips, params, page, size, has_next):
    return _feed(urls, "Clips of shot %d" % shot["number"],
                 "urn:zephrant:shot:%d:clips" % shot["number"],
                 "rest/shots/%d/atom" % shot["number"], params, page, size,
                 len(shot["clips"]), has_next, shot["updated"],
                 [clip_entry(store, urls, shot, c) for c in clips])


def file_titles(clip):
    return [t for t in FILE_ORDER if t in clip["files"]]


def file_feed(urls, shot, clip, titles, params, page, size, total, has_next):
    return _feed(urls, "Files of clip %d" % clip["number"],
                 "urn:zephrant:clip:%d:files" % clip["number"],
                 "rest/clips/%d/atom" % clip["number"], params, page, size, total,
                 has_next, shot["updated"], [file_entry(urls, shot, clip, t) for t in titles])
