"""HTTP Basic authentication with one account."""

import base64
import binascii
import hmac


class BasicAuth:
    def __init__(self, user, password, realm="Zephrant"):
        self.user = user
        self.password = password
        self.challenge = 'Basic realm="%s"' % realm.replace('"', "'")

    def check(self, header):
        """The user name when the Authorization header carries the account,
        else None."""
        if not header:
            return None
        scheme, _, token = header.strip().partition(" ")
        if scheme.lower() != "basic":
            return None
        try:
            raw = base64.b64decode(token.strip(), validate=True)
        except (binascii.Error, ValueError):
            return None
        user, sep, password = raw.partition(b":")
        if not sep:
            return None
        ok_user = hmac.compare_digest(user, self.user.encode("utf-8"))
        ok_password = hmac.compare_digest(password, self.password.encode("utf-8"))
        return self.user if ok_user and ok_password else None
