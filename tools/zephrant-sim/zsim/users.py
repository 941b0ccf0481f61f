"""The members of company accounts: the member feed, new members, changed
vCards, passwords and deletion.

Members live in memory per company; the login account is a member of
"my_company" from the start.  A member entry is an Atom entry whose content
is an XHTML vCard in the hCard manner (divs named by their class).  Passwords
are kept only as SHA-256 digests.

- GET rest/users/{company}/members/atom?page=N&maxrecord=K: feed of the
  company's members by user id, K (1 to 999, default 20) to a page; a "next"
  link while more follow; 400 for a bad page or maxrecord.
- POST rest/users/{company}/members: a member entry ("title" the user id,
  "content" of type "xhtml" holding a "vcard" div whose "fn" is the title;
  known role codes, "tz" as +hh:mm): 201; 409 when the member exists; 400
  otherwise.
- PUT rest/users/{company}/members/{user}: the same entry for that user
  replaces the vCard: 200; 404 when unknown; 400 otherwise.
- PUT rest/users/{company}/members/{user}/password/: body "body" holding a
  div of class "password" (its text, possibly empty): 200; 404 when unknown.
- DELETE rest/users/{company}/members/{user}: 200; 404 when unknown.
"""

import hashlib
import re
import threading
import xml.etree.ElementTree as ET
from urllib.parse import quote

from . import query, reply
from .feeds import ATOM_NS
from .timefmt import format_datetime, now
from .xmltext import E, document, text_el

XHTML_NS = "http://www.w3.org/1999/xhtml"
MAX_BODY = 64 * 1024
DEFAULT_PAGE_SIZE = 20
MAX_PAGE_SIZE = 999
OFFSET_MINUTES = 9 * 60
ROLE_CODES = ("FTP", "ZDL", "MCC", "MCA", "MGC", "MGA", "MUC", "MUA", "ADC", "ADA", "BCC", "BCC+",
              "BCA", "ECC", "ECC+", "ECA", "EM", "EMC", "EMA", "EP", "EPC", "EPA", "LSS", "LSA",
              "CCC", "CCA")
VCARD_TEXTS = ("family-name", "given-name", "title", "email", "note", "lang")
_TIME_ZONE = re.compile(r"[+-][0-9]{2}:[0-9]{2}")

_FEED = re.compile(r"rest/users/([^/]+)/members/atom")
_MEMBERS = re.compile(r"rest/users/([^/]+)/members")
_PASSWORD = re.compile(r"rest/users/([^/]+)/members/([^/]+)/password/?")
_MEMBER = re.compile(r"rest/users/([^/]+)/members/([^/]+)")

_registry_lock = threading.Lock()


class BadEntry(Exception):
    pass


class Members:
    """The members of every company, by company and user id."""

    def __init__(self, login_user):
        self.lock = threading.Lock()
        self.companies = {"my_company": {}}
        self.companies["my_company"][login_user] = _member(login_user, {}, login_user)

    def list(self, company):
        with self.lock:
            return [dict(m) for _, m in sorted(self.companies.get(company, {}).items())]

    def add(self, company, member):
        with self.lock:
            users = self.companies.setdefault(company, {})
            if member["id"] in users:
                return False
            users[member["id"]] = member
            return True

    def replace(self, company, member):
        with self.lock:
            users = self.companies.get(company, {})
            if member["id"] not in users:
                return False
            member["password"] = users[member["id"]]["password"]
            users[member["id"]] = member
            return True

    def set_password(self, company, user, password):
        with self.lock:
            found = self.companies.get(company, {}).get(user)
            if found is None:
                return False
            found["password"] = _digest(password)
            return True

    def check_password(self, company, user, password):
        with self.lock:
            found = self.companies.get(company, {}).get(user)
            return found is not None and found["password"] == _digest(password)

    def delete(self, company, user):
        with self.lock:
            return self.companies.get(company, {}).pop(user, None) is not None


def members(app):
    """The members of this server, made on first use."""
    with _registry_lock:
        if getattr(app, "members", None) is None:
            app.members = Members(app.auth.user)
        return app.members


def _digest(password):
    return hashlib.sha256(password.encode("utf-8")).hexdigest()


def _member(user, card, author):
    member = {"id": user, "roles": [], "tz": "+00:00", "author": author, "password": _digest(""),
              "updated": format_datetime(now(OFFSET_MINUTES))}
    for name in VCARD_TEXTS:
        member[name] = ""
    member.update(card)
    return member


# ----- reading requests ------------------------------------------------------
def _local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def _children(element, name):
    return [c for c in element if _local(c.tag) == name]


def _parse(body, root_name):
    if body is None:
        raise BadEntry("body too large")
    try:
        root = ET.fromstring(body)
    except ET.ParseError as exc:
        raise BadEntry("body is not XML: %s" % exc)
    if _local(root.tag) != root_name:
        raise BadEntry("root must be %s" % root_name)
    return root


def _divs(parent):
    return [(d.get("class"), d) for d in parent if _local(d.tag) == "div" and d.get("class")]


def parse_entry(body):
    """The user id, the author and the vCard values of a posted entry."""
    root = _parse(body, "entry")
    titles = _children(root, "title")
    user = (titles[0].text or "") if titles else ""
    if not user:
        raise BadEntry("title (the user id) is required")
    author = ""
    for element in _children(root, "author"):
        names = _children(element, "name")
        author = (names[0].text or "") if names else ""
    contents = [c for c in _children(root, "content") if c.get("type") == "xhtml"]
    cards = [d for content in contents for cls, d in _divs(content) if cls == "vcard"]
    if not cards:
        raise BadEntry("content of type xhtml with a vcard div is required")
    card = {}
    for cls, div in _divs(cards[0]):
        text = div.text or ""
        if cls == "fn" and text != user:
            raise BadEntry("fn must be the title")
        elif cls == "n":
            for part, inner in _divs(div):
                if part in ("family-name", "given-name"):
                    card[part] = inner.text or ""
        elif cls == "role":
            codes = [c.strip() for c in text.split(",") if c.strip()]
            unknown = [c for c in codes if c.upper() not in ROLE_CODES]
            if unknown:
                raise BadEntry("unknown role %s" % unknown[0])
            card["roles"] = [c.upper() for c in codes]
        elif cls == "tz":
            if not _TIME_ZONE.fullmatch(text):
                raise BadEntry("tz must be +hh:mm or -hh:mm")
            card["tz"] = text
        elif cls in VCARD_TEXTS:
            card[cls] = text
    return user, author, card


def parse_password(body):
    root = _parse(body, "body")
    found = [d for cls, d in _divs(root) if cls == "password"]
    if not found:
        raise BadEntry('a div of class "password" is required')
    return found[0].text or ""


# ----- writing replies -------------------------------------------------------
def _entry(urls, company, member):
    card = E("div", attrs=[("xmlns", XHTML_NS), ("class", "vcard")])
    card.add(E("div", member["id"], [("class", "fn")]))
    name = card.add(E("div", attrs=[("class", "n")]))
    for part in ("family-name", "given-name"):
        if member[part]:
            name.add(E("div", member[part], [("class", part)]))
    card.add(E("div", company, [("class", "org")]))
    card.add(E("div", ",".join(member["roles"]), [("class", "role")]))
    for cls in ("title", "email", "note"):
        card.add(E("div", member[cls], [("class", cls)]))
    card.add(E("div", member["tz"], [("class", "tz")]))
    card.add(E("div", member["lang"], [("class", "lang")]))
    href = urls.api("rest/users/%s/members/%s" % (quote(company, safe=""), quote(member["id"], safe="")))
    entry = E("entry")
    entry.add(text_el("title", member["id"]))
    entry.add(E("link", attrs=[("rel", "edit"), ("href", href)]))
    entry.add(text_el("id", "urn:zephrant:user:%s:%s" % (company, member["id"])))
    entry.add(E("author", children=[text_el("name", member["author"])]))
    entry.add(text_el("updated", member["updated"]))
    entry.add(E("content", attrs=[("type", "xhtml")], children=[card]))
    return entry


def member_feed(req, company):
    try:
        page = query.page_number(req.params)
        size = _page_size(req.params)
    except query.QueryError as exc:
        return reply.text(400, str(exc))
    items, has_next = query.page_slice(members(req.app).list(company), page, size)
    rel = "rest/users/%s/members/atom" % quote(company, safe="")
    feed = E("feed", attrs=[("xmlns", ATOM_NS)])
    feed.add(text_el("title", "members of %s" % company))
    feed.add(E("link", attrs=[("rel", "self"), ("href", req.app.urls.api(
        "%s?page=%d&maxrecord=%d" % (rel, page, size)))]))
    if has_next:
        feed.add(E("link", attrs=[("rel", "next"), ("href", req.app.urls.api(
            "%s?page=%d&maxrecord=%d" % (rel, page + 1, size)))]))
    feed.add(text_el("id", "urn:zephrant:members:%s" % company))
    feed.add(text_el("updated", format_datetime(now(OFFSET_MINUTES))))
    for member in items:
        feed.add(_entry(req.app.urls, company, member))
    return reply.atom(document(feed))


def _page_size(params):
    text = query.last(params, "maxrecord")
    if text is None or text == "":
        return DEFAULT_PAGE_SIZE
    if not re.fullmatch(r"[0-9]{1,3}", text) or not 1 <= int(text) <= MAX_PAGE_SIZE:
        raise query.QueryError("maxrecord must be a number from 1 to %d" % MAX_PAGE_SIZE)
    return int(text)


# ----- changes ---------------------------------------------------------------
def add_member(req, company):
    try:
        user, author, card = parse_entry(req.body.read_all(MAX_BODY))
    except BadEntry as exc:
        return reply.text(400, str(exc))
    if not members(req.app).add(company, _member(user, card, author)):
        return reply.text(409, "member exists")
    return reply.empty(201)


def change_member(req, company, user):
    if req.method == "DELETE":
        if not members(req.app).delete(company, user):
            return reply.text(404, "no such member")
        return reply.empty(200)
    try:
        title, author, card = parse_entry(req.body.read_all(MAX_BODY))
    except BadEntry as exc:
        return reply.text(400, str(exc))
    if title != user:
        return reply.text(400, "the title must be the member in the path")
    if not members(req.app).replace(company, _member(user, card, author)):
        return reply.text(404, "no such member")
    return reply.empty(200)


def change_password(req, company, user):
    try:
        password = parse_password(req.body.read_all(MAX_BODY))
    except BadEntry as exc:
        return reply.text(400, str(exc))
    if not members(req.app).set_password(company, user, password):
        return reply.text(404, "no such member")
    return reply.empty(200)


ROUTES = [
    (_PASSWORD, ("PUT",), change_password),
    (_FEED, ("GET",), member_feed),
    (_MEMBERS, ("POST",), add_member),
    (_MEMBER, ("PUT", "DELETE"), change_member),
]
