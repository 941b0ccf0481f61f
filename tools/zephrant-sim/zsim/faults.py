"""Fault injection by path pattern.

A rule is written  [METHOD ]PATTERN=ACTION[:ARG...][@N]

PATTERN is matched (shell-style, "*" also crosses "/") against the request
path relative to the base URL, without the query, e.g. "rest/shots/atom",
"rest/clips/*/atom", "ftproot/*.MP4".  METHOD limits the rule to one method.
@N makes the rule act on the next N matching requests only.  The first rule
that matches a request acts; rules are tried in the order they were added.

Actions:
  delay:D        answer D ms late
  stall:K:D      send K bytes of the body, pause D ms (or until the rule is
                 removed), send the rest
  close:K        send the headers and K bytes of the body, then close
  chunked:K      send the body chunked, without a length, and end it as if
                 complete (the last chunk) after K bytes
  badchunk:K     ignore Range and send the whole file chunked, without a
                 length; after K bytes a chunk-size line of garbage ("zz"),
                 which a client may read as the last chunk, then close
  drop           close the connection without any answer
  head:N         the answer's head carries N more lines (X-Flood-0: v, ...)
  status:S[:T]   answer status S with an empty body, or with the text T
  refuse         answer 401 with the account's challenge, as to credentials
                 that no longer hold
  page:TYPE[:T]  answer 200 with the body T (empty without it) typed TYPE, in
                 place of whatever the path holds (a sign-in portal's page)
  norange        ignore Range and answer 200 with the whole file
  cut:K          serve a file as if it held only its first K bytes, with a
                 length (and ranges) that say so: a damaged upload, true
                 to its own size
  typed:TYPE     answer as usual (ranges, ETag and all) with the Content-Type
                 TYPE: a web server without a type table sends text/plain
  changed        serve a file as a changed version of the same size (every
                 byte inverted, an ETag and Last-Modified of its own), so
                 that an If-Range naming the version served before fails
  416            answer 416 Requested Range Not Satisfiable
  garbage        answer 200 with a body that is not XML
  redirect       answer 302 Found without a Location header
  moved:URL      answer 302 Found with Location URL (any address, also one
                 where nothing listens)
  drip:K:MS      send K bytes of the body, then the rest a byte every MS ms
                 (the rest at once when the rule is removed)
  fail:N[:S]     answer status S (default 503) to the next N requests,
                 then the rule is gone

Hostile feeds (the answer is made as usual, then changed):
  total:N        every feed page reports N as opensearch:totalResults
  nextloop       every feed page has a next link, and it leads back to page 1
  retitle:F:T    entries titled F are titled T; an empty T removes the title
  longtitle:F:N  entries titled F are titled F repeated to N bytes
  nest:F:N       entries titled F hold N elements nested in each other after
                 their title
  pi:F           entries titled F hold a processing instruction after their
                 title (legal XML)
  longid:N       every GlobalClipID and GlobalShotID is lengthened to N bytes
                 by leading zeros, so that all of them share their first bytes
  alias:PATH     answer as a request for PATH (below the base) is answered
  scheme:S       the feed's "src" addresses begin "S://" instead of "http://"

A large feed:
  entries:N      the first page of the shot feed (unless narrowed to one
                 global shot id) carries N synthetic entries after its own,
                 numbered from 900001: copies of the data set's shots in turn,
                 so that entries share icons and clip documents; the service
                 knows none of them (their clip feeds answer 404)
"""

import fnmatch
import re
import threading

METHODS = ("GET", "HEAD", "POST", "PUT", "DELETE")
_ARITY = {"delay": (1, 1), "stall": (2, 2), "close": (1, 1), "chunked": (1, 1), "badchunk": (1, 1), "drop": (0, 0),
          "status": (1, 2), "norange": (0, 0), "changed": (0, 0), "416": (0, 0), "garbage": (0, 0),
          "redirect": (0, 0), "fail": (1, 2), "head": (1, 1)}
_ARITY.update({"total": (1, 1), "nextloop": (0, 0), "retitle": (2, 2), "alias": (1, 1)})
_ARITY.update({"refuse": (0, 0)})
_ARITY.update({"entries": (1, 1), "scheme": (1, 1), "longtitle": (2, 2), "nest": (2, 2), "pi": (1, 1)})
_ARITY.update({"longid": (1, 1), "page": (1, 2)})
_ARITY.update({"moved": (1, 1), "drip": (2, 2), "cut": (1, 1), "typed": (1, 1)})
_NUMERIC = {"cut": (0,), "drip": (0, 1), "delay": (0,), "stall": (0, 1), "close": (0,), "chunked": (0,), "badchunk": (0,), "status": (0,),
            "fail": (0, 1), "entries": (0,), "longtitle": (1,), "nest": (1,), "longid": (0,), "head": (0,)}


class FaultError(ValueError):
    pass


class Rule:
    def __init__(self, rule_id, text, method, pattern, action, args, remaining):
        self.id = rule_id
        self.text = text
        self.method = method
        self.pattern = pattern
        self.action = action
        self.args = args
        self.remaining = remaining
        # Set once the rule is removed by the admin endpoint: a stall it made
        # ends then.
        self.removed = threading.Event()

    def number(self, index, default=None):
        return int(self.args[index]) if len(self.args) > index else default

    def as_dict(self):
        return {"id": self.id, "rule": self.text, "method": self.method,
                "pattern": self.pattern, "action": self.action, "args": self.args,
                "remaining": self.remaining}


def parse_rule(text, rule_id=0):
    text = text.strip()
    target, sep, action_text = text.partition("=")
    if not sep or not target.strip() or not action_text:
        raise FaultError("a fault is PATTERN=ACTION[:ARG...][@N]: %r" % text)
    method = None
    parts = target.strip().split(None, 1)
    if len(parts) == 2 and parts[0].upper() in METHODS:
        method, pattern = parts[0].upper(), parts[1].strip()
    else:
        pattern = target.strip()
    pattern = pattern.lstrip("/")
    remaining = None
    match = re.fullmatch(r"(.*)@([0-9]+)", action_text)
    if match:
        action_text, remaining = match.group(1), int(match.group(2))
        if remaining < 1:
            raise FaultError("@N needs N of 1 or more: %r" % text)
    words = action_text.split(":")
    action, args = words[0].lower(), words[1:]
    if action not in _ARITY:
        raise FaultError("unknown fault action %r (one of %s)" % (action, ", ".join(_ARITY)))
    low, high = _ARITY[action]
    if action in ("status", "page") and len(args) > 2:
        args = [args[0], ":".join(args[1:])]
    if action == "moved":
        args = [":".join(args)] if args and args[0] else []
    if not low <= len(args) <= high:
        raise FaultError("%s takes %d to %d arguments: %r" % (action, low, high, text))
    for index in _NUMERIC.get(action, ()):
        if index < len(args) and not re.fullmatch(r"[0-9]{1,9}", args[index]):
            raise FaultError("%s needs a whole number as argument %d: %r" % (action, index + 1, text))
    if action == "status" and not 100 <= int(args[0]) <= 599:
        raise FaultError("status needs a code from 100 to 599: %r" % text)
    if action in ("page", "typed") and not re.fullmatch(r"[!#$%&'*+.^_`|~0-9A-Za-z-]+/[!#$%&'*+.^_`|~0-9A-Za-z-]+"
                                             r"( *;[ -~]*)?", args[0]):
        raise FaultError("%s needs a media type: %r" % (action, text))
    if action == "total" and not re.fullmatch(r"-?[0-9]{1,30}", args[0]):
        raise FaultError("total needs a whole number: %r" % text)
    if action in ("longtitle", "nest", "pi") and not args[0]:
        raise FaultError("%s needs a title: %r" % (action, text))
    if action == "alias" and not args[0].strip("/"):
        raise FaultError("alias needs a path: %r" % text)
    if action == "scheme" and not re.fullmatch(r"[A-Za-z][A-Za-z0-9+.-]*", args[0]):
        raise FaultError("scheme needs a URL scheme: %r" % text)
    if action == "fail":
        if int(args[0]) < 1:
            raise FaultError("fail needs N of 1 or more: %r" % text)
        if len(args) > 1 and not 100 <= int(args[1]) <= 599:
            raise FaultError("fail needs a code from 100 to 599: %r" % text)
        remaining = int(args[0])
    return Rule(rule_id, text, method, pattern, action, args, remaining)


class FaultSet:
    def __init__(self):
        self._lock = threading.Lock()
        self._rules = []
        self._next_id = 1

    def add(self, text):
        with self._lock:
            rule = parse_rule(text, self._next_id)
            self._next_id += 1
            self._rules.append(rule)
            return rule

    def remove(self, rule_id):
        with self._lock:
            gone = [r for r in self._rules if r.id == rule_id]
            self._rules = [r for r in self._rules if r.id != rule_id]
        for rule in gone:
            rule.removed.set()
        return bool(gone)

    def clear(self):
        with self._lock:
            gone, self._rules = self._rules, []
        for rule in gone:
            rule.removed.set()

    def rules(self):
        with self._lock:
            return [r.as_dict() for r in self._rules]

    def take(self, method, path):
        """The rule that acts on this request, counting it; or None."""
        with self._lock:
            for rule in self._rules:
                if rule.method and rule.method != method:
                    continue
                if not fnmatch.fnmatchcase(path, rule.pattern):
                    continue
                if rule.remaining is not None:
                    rule.remaining -= 1
                    if rule.remaining <= 0:
                        self._rules.remove(rule)
                return rule
            return None


_TOTAL = re.compile(rb"<opensearch:totalResults>[^<]*</opensearch:totalResults>")
_NEXT = re.compile(rb'<link rel="next" href="[^"]*"/>')
_SELF = re.compile(rb'<link rel="self" href="([^"]*)"/>')
_PAGE = re.compile(rb"([?&;]page=)[0-9]+")
_ID = re.compile(rb"<(GlobalClipID|GlobalShotID)>([^<]*)</(?:GlobalClipID|GlobalShotID)>")


def alias(rule, rel):
    """The path that the request is answered for."""
    return rule.args[0].lstrip("/") if rule and rule.action == "alias" else rel


def rewrite(rule, answer):
    """The answer as a hostile-feed or a typed rule changes it (others leave it as it is)."""
    if rule is not None and answer is not None and rule.action == "typed":
        answer.headers = [(name, value) for name, value in answer.headers if name.lower() != "content-type"]
        answer.headers.insert(0, ("Content-Type", rule.args[0]))
        return answer
    if rule is None or answer is None or answer.file is not None or answer.status != 200:
        return answer
    body = answer.body
    if rule.action == "total":
        body = _TOTAL.sub(b"<opensearch:totalResults>%s</opensearch:totalResults>"
                          % rule.args[0].encode("ascii"), body)
    elif rule.action == "nextloop":
        found = _SELF.search(body)
        if found:
            first = _PAGE.sub(rb"\g<1>1", found.group(1))
            body = _NEXT.sub(b"", body)
            body = body.replace(found.group(0), found.group(0) + b'\n <link rel="next" href="%s"/>' % first, 1)
    elif rule.action == "retitle":
        old = b"<title>%s</title>" % xml_text(rule.args[0])
        new = b"<title>%s</title>" % xml_text(rule.args[1]) if rule.args[1] else b""
        body = body.replace(old, new)
    elif rule.action in ("longtitle", "nest", "pi"):
        old = b"<title>%s</title>" % xml_text(rule.args[0])
        body = body.replace(old, _entry_inside(rule, old))
    elif rule.action == "longid":
        size = rule.number(0)
        body = _ID.sub(lambda found: b"<%s>%s</%s>" % (found.group(1), found.group(2).rjust(size, b"0"),
                                                         found.group(1)), body)
    elif rule.action == "scheme":
        body = body.replace(b'src="http://', b'src="%s://' % rule.args[0].encode("ascii"))
    else:
        return answer
    answer.body = body
    return answer


def _entry_inside(rule, title):
    """What a hostile-entry rule puts where an entry's title element stands."""
    if rule.action == "longtitle":
        text = xml_text(rule.args[0])
        size = rule.number(1)
        return b"<title>%s</title>" % (text * (size // len(text) + 1))[:size]
    if rule.action == "nest":
        depth = rule.number(1)
        return title + b"<n>" * depth + b"</n>" * depth
    return title + b"<?note a processing instruction inside the entry?>"


def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").encode("utf-8")
