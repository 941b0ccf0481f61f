"""Query parameters of the feeds: filters, sort order and paging."""

import re

from .timefmt import parse_datetime

SORT_ITEMS = ("uploaded", "starttimecode", "duration", "userclipname")
ORDERS = ("asc", "desc")


class QueryError(ValueError):
    """A parameter value the service does not accept (answered 400)."""


def last(params, name):
    values = params.get(name)
    return values[-1] if values else None


def page_number(params):
    text = last(params, "page")
    if text is None or text == "":
        return 1
    if not re.fullmatch(r"[0-9]{1,9}", text) or int(text) < 1:
        raise QueryError("page must be a number from 1")
    return int(text)


def _date(params, name):
    text = last(params, name)
    if text is None or text == "":
        return None
    if not re.fullmatch(r"[0-9]{8}", text):
        raise QueryError("%s must be YYYYMMDD" % name)
    return text


def upload_date(shot):
    """YYYYMMDD of the shot's upload time, in the data set's own offset."""
    return shot["uploaded"][:10].replace("-", "")


def _sort_key(item):
    if item == "uploaded":
        return lambda s: parse_datetime(s["uploaded"])
    if item == "starttimecode":
        return lambda s: s["clips"][0]["start_timecode"]
    if item == "duration":
        return lambda s: sum(c["frames"] for c in s["clips"])
    if item == "userclipname":
        return lambda s: s["clips"][0]["meta"].get("UserClipName") or ""
    return lambda s: 0


def _in_order(store, item):
    """The live shots ascending by (sort key, number), kept by the store."""
    key = _sort_key(item)
    return store.derived(("order", item),
                         lambda: sorted(store.shots(), key=lambda s: (key(s), s["number"])))


def _with_global_id(store, gsid):
    def index():
        shots = {}
        for shot in store.shots():
            shots.setdefault(shot["global_shot_id"], []).append(shot)
        return shots
    return store.derived("by_global_shot_id", index).get(gsid, [])


def narrow(shots, params):
    """The shots that the date, user and media filters let through, in order."""
    fromdate = _date(params, "fromdate")
    todate = _date(params, "todate")
    user = last(params, "user")
    media = last(params, "media")
    if not (fromdate or todate or user or media):
        return list(shots)
    chosen = []
    for shot in shots:
        day = upload_date(shot)
        if fromdate and day < fromdate:
            continue
        if todate and day > todate:
            continue
        if user and shot["author"] != user:
            continue
        if media and shot.get("media") != media:
            continue
        chosen.append(shot)
    return chosen


def select_shots(store, params):
    """The shots of the shot feed for these parameters, in feed order."""
    gsid = last(params, "global_shot_id")
    item = last(params, "item")
    order = last(params, "order")
    if item not in (None, "") and item not in SORT_ITEMS:
        raise QueryError("item must be one of %s" % ", ".join(SORT_ITEMS))
    if order not in (None, "") and order not in ORDERS:
        raise QueryError("order must be asc or desc")
    if item not in SORT_ITEMS:
        item = None
    if gsid:
        # One shot (rarely a few) for the id: sorting them costs nothing.
        key = _sort_key(item)
        candidates = sorted(_with_global_id(store, gsid), key=lambda s: (key(s), s["number"]))
    else:
        candidates = _in_order(store, item)
    chosen = narrow(candidates, params)
    # Keys tie only with themselves ((key, number) is unique): descending
    # order is the ascending one reversed.
    if order == "desc":
        chosen.reverse()
    return chosen


def page_slice(items, page, size):
    start = (page - 1) * size
    return items[start:start + size], start + size < len(items)
