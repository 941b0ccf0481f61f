"""Synthetic shots of the fault rule entries:N: copies of the data set's
shots under numbers that the service does not know."""

from . import feeds, query
from .xmltext import Raw

FIRST_NUMBER = 900001
# Large pages kept whole (the latest few queries): writing 5,000 entries
# again for every request took the service longer under load than a client's
# request time-out.
KEPT_PAGES = 4


def entries(store, urls, count, params):
    """The entries of count copies of the live shots, taken in number order
    and in turn, numbered from FIRST_NUMBER on, that the date, user and media
    filters of params let through. Each is made once and kept until the
    shots change."""
    copies = store.derived(("synthetic", count), lambda: _copies(store, count))
    made = store.derived(("synthetic-entries", urls.base), dict)
    chosen = []
    for shot in query.narrow(copies, params):
        entry = made.get(shot["number"])
        if entry is None:
            entry = made[shot["number"]] = Raw(feeds.shot_entry(store, urls, shot).render())
        chosen.append(entry)
    return chosen


def page(store, urls, rule, params, render):
    """The bytes of a shot-feed page that carries synthetic entries: made
    by render() once per query and kept until the shots change."""
    kept = store.derived(("synthetic-pages", urls.base), dict)
    key = (rule.number(0), tuple(sorted((k, tuple(v)) for k, v in params.items())))
    with store.lock:
        body = kept.pop(key, None)
        if body is None:
            body = render()
        kept[key] = body
        while len(kept) > KEPT_PAGES:
            del kept[next(iter(kept))]
        return body


def _copies(store, count):
    real = store.shots()
    return tuple(_copy(real[i % len(real)], FIRST_NUMBER + i) for i in range(count if real else 0))


def _copy(shot, number):
    # The entry keeps the copied shot's clips: its icon, its clip document
    # (GlobalClipID and GlobalShotID included) and its dates.
    copy = dict(shot)
    copy["number"] = number
    return copy
