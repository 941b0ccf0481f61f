"""What a route answers: status, headers and a body held in memory or a
range of a file on disk (sent with sendfile)."""

import json


class Reply:
    def __init__(self, status, body=b"", content_type=None, headers=None, file=None):
        self.status = status
        self.body = body.encode("utf-8") if isinstance(body, str) else body
        self.headers = list(headers or [])
        if content_type:
            self.headers.insert(0, ("Content-Type", content_type))
        # file: (path, first byte, byte count) sent instead of body
        self.file = file

    @property
    def length(self):
        return self.file[2] if self.file else len(self.body)


def xml(text, status=200, content_type="application/xml; charset=utf-8"):
    return Reply(status, text, content_type)


def atom(text):
    return Reply(200, text, "application/atom+xml; charset=utf-8")


def empty(status=200, headers=None):
    return Reply(status, b"", headers=headers)


def text(status, message):
    return Reply(status, message + "\n", "text/plain; charset=utf-8")


def as_json(value, status=200):
    return Reply(status, json.dumps(value, ensure_ascii=False, indent=1) + "\n",
                 "application/json; charset=utf-8")
