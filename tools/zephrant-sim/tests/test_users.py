"""Company members and events: feeds, new entries, changes and refusals."""

import json
import unittest

from tests import support
from tests.support import child, child_text, entries

ATOM = "http://www.w3.org/2005/Atom"


def member_entry(user, **values):
    """A member entry as the client writes it."""
    divs = '<div class="fn">%s</div><div class="n">%s</div>' % (user, "".join(
        '<div class="%s">%s</div>' % (k, values.pop(k)) for k in ("family-name", "given-name") if k in values))
    divs += "".join('<div class="%s">%s</div>' % (k, v) for k, v in values.items())
    return ('<?xml version="1.0" encoding="UTF-8"?><entry xmlns="%s"><title>%s</title><id>zephrantcreateuser</id>'
            '<author><name>demo</name></author><updated>2024-03-05T09:07:02+09:00</updated>'
            '<content type="xhtml"><div class="vcard">%s</div></content></entry>' % (ATOM, user, divs))


def vcard(entry):
    """The classes and texts of an entry's vCard divs (the "n" div's parts included)."""
    found = {}
    for div in entry.getElementsByTagName("div"):
        cls = div.getAttribute("class")
        if cls not in ("vcard", "n"):
            found[cls] = div.firstChild.nodeValue if div.firstChild else ""
    return found


class MemberTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = support.Server(support.dataset(*support.MAIN))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def feed(self, company, query=""):
        r = self.server.get("rest/users/%s/members/atom%s" % (company, query))
        self.assertEqual(r.status, 200, r.body)
        return r.xml()

    def test_login_user_is_a_member_of_the_default_company(self):
        feed = self.feed("my_company")
        self.assertEqual([child_text(e, "title") for e in entries(feed)], [support.USER])
        content = child(entries(feed)[0], "content")
        self.assertEqual(content.getAttribute("type"), "xhtml")
        self.assertEqual(vcard(entries(feed)[0])["fn"], support.USER)
        self.assertEqual(entries(self.feed("nobody")), [])

    def test_member_is_created_changed_and_deleted(self):
        body = member_entry("alice", **{"family-name": "Smith &amp; Co", "role": "MCC,BCC+", "tz": "+09:00",
                                        "note": "a=1;b=2", "lang": ""})
        r = self.server.request("POST", "rest/users/acme/members", body=body)
        self.assertEqual(r.status, 201, r.body)
        self.assertEqual(self.server.request("POST", "rest/users/acme/members", body=body).status, 409)
        card = vcard(entries(self.feed("acme"))[0])
        self.assertEqual(card["fn"], "alice")
        self.assertEqual(card["family-name"], "Smith & Co")
        self.assertEqual(card["org"], "acme")
        self.assertEqual(card["role"], "MCC,BCC+")
        self.assertEqual(card["tz"], "+09:00")
        self.assertEqual(card["note"], "a=1;b=2")

        r = self.server.request("PUT", "rest/users/acme/members/alice",
                                body=member_entry("alice", email="a@acme", role="ftp,,EM"))
        self.assertEqual(r.status, 200, r.body)
        card = vcard(entries(self.feed("acme"))[0])
        self.assertEqual((card["email"], card["role"]), ("a@acme", "FTP,EM"))
        self.assertNotIn("family-name", card)

        r = self.server.request("PUT", "rest/users/acme/members/alice/password/",
                                body='<?xml version="1.0"?><body xmlns="%s"><div class="password">p&lt;w</div></body>'
                                % ATOM)
        self.assertEqual(r.status, 200, r.body)
        changes = [e for e in self.server.journal() if e["path"].endswith("/password/")]
        self.assertTrue(changes)
        self.assertEqual({e["body"] for e in changes}, {"***"}, "the journal keeps no password")

        self.assertEqual(self.server.request("DELETE", "rest/users/acme/members/alice").status, 200)
        self.assertEqual(self.server.request("DELETE", "rest/users/acme/members/alice").status, 404)
        self.assertEqual(entries(self.feed("acme")), [])

    def test_names_with_reserved_characters_travel_percent_encoded(self):
        body = member_entry("j&#252;rgen o'hara")
        r = self.server.request("POST", "rest/users/a%20b%2Fc/members", body=body.encode("utf-8"))
        self.assertEqual(r.status, 404, "a slash inside a segment is no company")
        r = self.server.request("POST", "rest/users/a%20b%3Fc/members", body=body.encode("utf-8"))
        self.assertEqual(r.status, 201, r.body)
        r = self.server.request("DELETE", "rest/users/a%20b%3Fc/members/j%C3%BCrgen%20o'hara")
        self.assertEqual(r.status, 200, r.body)

    def test_pages_follow_maxrecord(self):
        for i in range(5):
            self.assertEqual(self.server.request("POST", "rest/users/paged/members",
                                                 body=member_entry("u%d" % i)).status, 201)
        first = self.feed("paged", "?page=1&maxrecord=2")
        self.assertEqual([child_text(e, "title") for e in entries(first)], ["u0", "u1"])
        nexts = [l.getAttribute("href") for l in first.getElementsByTagName("link")
                 if l.getAttribute("rel") == "next"]
        self.assertEqual(len(nexts), 1)
        self.assertTrue(nexts[0].endswith("rest/users/paged/members/atom?page=2&maxrecord=2"), nexts)
        last = self.feed("paged", "?page=3&maxrecord=2")
        self.assertEqual([child_text(e, "title") for e in entries(last)], ["u4"])
        self.assertFalse([l for l in last.getElementsByTagName("link") if l.getAttribute("rel") == "next"])
        self.assertEqual(len(entries(self.feed("paged"))), 5, "20 to a page by default")
        for query in ("?maxrecord=0", "?maxrecord=1000", "?maxrecord=x", "?page=0"):
            self.assertEqual(self.server.get("rest/users/paged/members/atom" + query).status, 400, query)

    def test_bad_requests_are_refused(self):
        cases = [
            ("POST", "rest/users/acme/members", "not xml <"),
            ("POST", "rest/users/acme/members", '<entry><title>x</title></entry>'),
            ("POST", "rest/users/acme/members", member_entry("x").replace("<title>x</title>", "<title/>")),
            ("POST", "rest/users/acme/members", member_entry("x").replace('"xhtml"', '"text"')),
            ("POST", "rest/users/acme/members", member_entry("x", role="MCC,NOPE")),
            ("POST", "rest/users/acme/members", member_entry("x", tz="9")),
            ("POST", "rest/users/acme/members", member_entry("x").replace('"fn">x', '"fn">y')),
            ("PUT", "rest/users/my_company/members/%s" % support.USER, member_entry("other")),
            ("PUT", "rest/users/my_company/members/%s/password/" % support.USER, "<body><div/></body>"),
        ]
        for method, rel, body in cases:
            with self.subTest(body):
                self.assertEqual(self.server.request(method, rel, body=body).status, 400)
        self.assertEqual(self.server.request("PUT", "rest/users/acme/members/ghost",
                                             body=member_entry("ghost")).status, 404)
        self.assertEqual(self.server.request(
            "PUT", "rest/users/acme/members/ghost/password/",
            body='<body><div class="password">x</div></body>').status, 404)
        self.assertEqual(self.server.get("rest/users/acme/members").status, 405)


class MemberStoreTest(unittest.TestCase):
    """The in-memory store behind the endpoints."""

    def test_passwords_are_kept_as_digests(self):
        from zsim import users
        store = users.Members("demo")
        self.assertTrue(store.add("acme", users._member("bob", {}, "demo")))
        self.assertTrue(store.set_password("acme", "bob", "s3cret"))
        self.assertTrue(store.check_password("acme", "bob", "s3cret"))
        self.assertFalse(store.check_password("acme", "bob", "other"))
        self.assertNotIn("s3cret", json.dumps(store.companies))
        self.assertEqual(users.parse_password(
            b'<body xmlns="http://www.w3.org/2005/Atom"><div class="password"/></body>'), "")


class EventTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = support.Server(support.dataset(*support.MAIN))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def post(self, **fields):
        values = {"program_id": "999", "coverage_id": "99999999", "start_date": "2024-05-01 09:30:00+09:00",
                  "end_date": "2024-05-01 18:00:00"}
        values.update(fields)
        body = '<?xml version="1.0" encoding="UTF-8"?><entry xmlns="%s">%s</entry>' % (ATOM, "".join(
            "<%s>%s</%s>" % (k, v, k) for k, v in values.items() if v is not None))
        return self.server.request("POST", "rest/events", body=body.encode("utf-8"))

    def events(self, query=""):
        r = self.server.get("rest/events/atom" + query)
        self.assertEqual(r.status, 200, r.body)
        result = []
        for entry in entries(r.xml()):
            fields = child(entry, "Events")
            result.append({n.tagName: n.firstChild.nodeValue for n in fields.childNodes
                           if n.nodeType == n.ELEMENT_NODE})
        return result

    def test_events_are_listed_filtered_and_sorted(self):
        self.assertEqual(self.post(program_name="B news", media="EV-1", data1="x &amp; y").status, 201)
        self.assertEqual(self.post(program_name="A news", coverage_name="Z", media="EV-1").status, 201)
        self.assertEqual(self.post(program_name="C news", media="EV-2").status, 201)
        listed = self.events("?media=EV-1")
        self.assertEqual([e["program_name"] for e in listed], ["B news", "A news"])
        self.assertEqual(listed[0]["start_date"], "2024-05-01 09:30:00+09:00")
        self.assertEqual(listed[0]["data1"], "x & y")
        self.assertEqual([e["program_name"] for e in self.events("?media=EV-1&item=program_name&order=asc")],
                         ["A news", "B news"])
        self.assertEqual([e["program_name"] for e in self.events("?media=EV-1&item=program_name&order=desc")],
                         ["B news", "A news"])
        self.assertGreaterEqual(len(self.events()), 3)

    def test_bad_events_and_queries_are_refused(self):
        for fields in ({"program_id": None}, {"coverage_id": ""}, {"start_date": "tomorrow"},
                       {"end_date": "2024-05-01T18:00:00+09:00"}):
            with self.subTest(fields):
                self.assertEqual(self.post(**fields).status, 400)
        self.assertEqual(self.server.request("POST", "rest/events", body="<entry").status, 400)
        self.assertEqual(self.server.request("POST", "rest/events", body="<event/>").status, 400)
        for query in ("?item=uploaded", "?order=up"):
            self.assertEqual(self.server.get("rest/events/atom" + query).status, 400, query)
        self.assertEqual(self.server.request("POST", "rest/events/atom").status, 405)


if __name__ == "__main__":
    unittest.main()
