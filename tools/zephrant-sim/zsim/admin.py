"""The test-control endpoint below {base}_admin/ (loopback only, no
authentication, not journaled, never faulted).  Replies are JSON.

  GET    _admin/state                  page size, shot numbers, faults
  GET    _admin/faults                 the fault rules
  POST   _admin/faults                 add a rule: body {"rule": "..."} or the rule text
  DELETE _admin/faults                 remove every rule
  DELETE _admin/faults/{id}            remove one rule
  POST   _admin/page-size              body {"size": N} or N
  POST   _admin/shots                  add a shot: {"author", "published", "clips", "template", "uploaded"}
  POST   _admin/shots/{n}/publish      body {"published": true | false | "date", "touch": bool}
  DELETE _admin/shots/{n}              delete a shot
  GET    _admin/journal                the journal as JSON lines
  POST   _admin/journal/reset          empty the journal (also DELETE _admin/journal)
  GET    _admin/traffic                the traffic reports received
  POST   _admin/password               body {"password": P} or P: the account's password from now on
"""

import json
import re

from . import reply
from .faults import FaultError
from .store import StoreError

MAX_BODY = 1024 * 1024


def _body(body):
    raw = body.read_all(MAX_BODY) or b""
    text = raw.decode("utf-8", "replace").strip()
    if not text:
        return {}
    try:
        return json.loads(text)
    except ValueError:
        return text


def _shot_summary(shot):
    return {"number": shot["number"], "global_shot_id": shot["global_shot_id"],
            "uploaded": shot["uploaded"], "updated": shot["updated"],
            "published": shot.get("published"), "author": shot["author"],
            "clips": [c["number"] for c in shot["clips"]]}


def handle(app, method, rel, params, body):
    path = rel[len("_admin"):].strip("/")
    store = app.store
    try:
        if path == "state" and method == "GET":
            return reply.as_json({"page_size": store.page_size,
                                  "shots": [s["number"] for s in store.shots()],
                                  "faults": app.faults.rules()})
        if path == "faults":
            if method == "GET":
                return reply.as_json(app.faults.rules())
            if method == "DELETE":
                app.faults.clear()
                return reply.as_json({"cleared": True})
            if method == "POST":
                data = _body(body)
                text = data.get("rule") if isinstance(data, dict) else data
                if not isinstance(text, str):
                    return reply.as_json({"error": "no rule given"}, 400)
                return reply.as_json(app.faults.add(text).as_dict())
        match = re.fullmatch(r"faults/([0-9]+)", path)
        if match and method == "DELETE":
            if not app.faults.remove(int(match.group(1))):
                return reply.as_json({"error": "no such rule"}, 404)
            return reply.as_json({"removed": int(match.group(1))})
        if path == "page-size" and method == "POST":
            data = _body(body)
            size = data.get("size") if isinstance(data, dict) else data
            store.set_page_size(int(size))
            return reply.as_json({"page_size": store.page_size})
        if path == "shots" and method == "POST":
            data = _body(body)
            if not isinstance(data, dict):
                return reply.as_json({"error": "body must be a JSON object"}, 400)
            shot = store.add_shot(template=data.get("template"), author=data.get("author"),
                                  published=bool(data.get("published", False)),
                                  clips=data.get("clips"), uploaded=data.get("uploaded"))
            return reply.as_json(_shot_summary(shot))
        match = re.fullmatch(r"shots/(-?[0-9]+)/publish", path)
        if match and method == "POST":
            data = _body(body)
            data = data if isinstance(data, dict) else {}
            shot = store.publish(int(match.group(1)), data.get("published", True),
                                 bool(data.get("touch", False)))
            if shot is None:
                return reply.as_json({"error": "no such shot"}, 404)
            return reply.as_json(_shot_summary(shot))
        match = re.fullmatch(r"shots/(-?[0-9]+)", path)
        if match and method == "DELETE":
            if not store.delete_shot(int(match.group(1))):
                return reply.as_json({"error": "no such shot"}, 404)
            return reply.as_json({"deleted": int(match.group(1))})
        if path == "journal" and method == "GET":
            return reply.Reply(200, app.journal.text(), "application/x-ndjson; charset=utf-8")
        if (path == "journal/reset" and method == "POST") or (path == "journal" and method == "DELETE"):
            app.journal.reset()
            return reply.as_json({"reset": True})
        if path == "traffic" and method == "GET":
            return reply.as_json(app.traffic())
        if path == "password" and method == "POST":
            # An account the service stops taking mid-run (changed or locked).
            data = _body(body)
            password = data.get("password") if isinstance(data, dict) else data
            if not isinstance(password, str) or not password:
                return reply.as_json({"error": "no password given"}, 400)
            app.auth.password = password
            return reply.as_json({"user": app.auth.user})
    except (FaultError, StoreError, ValueError, TypeError) as exc:
        body.drain()
        return reply.as_json({"error": str(exc)}, 400)
    body.drain()
    return reply.as_json({"error": "unknown admin request %s %s" % (method, rel)}, 404)
