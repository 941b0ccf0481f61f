"""Metadata entries: registration, feed, single entry, deletion, a member's
assigned entries and sending metadata to a camcorder."""

import unittest
from xml.sax.saxutils import escape

from tests import support
from tests.support import child, child_text, entries, titles

HEAD = '<?xml version="1.0" encoding="UTF-8"?>'


def entry_body(title, contributors=(), entry_id="", content="<content type=\"application/xml\">"
               "<ClipMetadata><MetaName>M</MetaName><Access><Creator>A &amp; B</Creator></Access>"
               "</ClipMetadata></content>"):
    people = "".join("<contributor><name>%s</name></contributor>" % c for c in contributors)
    return (HEAD + '<entry xmlns="http://www.w3.org/2005/Atom"><title>%s</title><id>%s</id>'
            "<updated>2024-05-01T09:30:00+09:00</updated><author><name>demo</name></author>%s"
            '<category term="news"/>%s</entry>' % (escape(title), entry_id, people, content))


class MetadataTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = support.Server(support.dataset(*support.MAIN))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def register(self, title, **kw):
        r = self.server.request("POST", "rest/metadata/", body=entry_body(title, **kw))
        self.assertEqual(r.status, 201, r.body)
        return r.header("Location").rstrip("/").rsplit("/", 1)[-1]

    def feed_titles(self, rel):
        result, page = [], 1
        while True:
            r = self.server.get("%s?page=%d" % (rel, page))
            self.assertEqual(r.status, 200, r.body)
            result += titles(r.xml())
            nexts = [l for l in r.xml().documentElement.getElementsByTagName("link")
                     if l.getAttribute("rel") == "next"]
            if not nexts:
                return result
            page += 1

    def test_registered_entry_is_read_back_listed_and_deleted(self):
        number = self.register("Evening & news", contributors=["kim"])
        r = self.server.get("rest/metadata/%s/" % number)
        self.assertEqual(r.status, 200)
        entry = r.xml().documentElement
        self.assertEqual(entry.tagName, "entry")
        self.assertEqual(child_text(entry, "title"), "Evening & news")
        self.assertEqual(child(entry, "category").getAttribute("term"), "news")
        clip = child(child(entry, "content"), "ClipMetadata")
        self.assertEqual(child_text(child(clip, "Access"), "Creator"), "A & B")
        self.assertEqual(child_text(child(child(entry, "summary"), "Status"), "Progress"), "Preparing")
        self.assertIn("Evening & news", self.feed_titles("rest/metadata/atom"))

        self.assertEqual(self.server.request("DELETE", "rest/metadata/%s" % number).status, 200)
        self.assertEqual(self.server.get("rest/metadata/%s/" % number).status, 404)
        self.assertEqual(self.server.request("DELETE", "rest/metadata/%s" % number).status, 404)
        self.assertNotIn("Evening & news", self.feed_titles("rest/metadata/atom"))

    def test_feeds_page_through_every_entry(self):
        self.server.admin("POST", "page-size", {"size": 2})
        try:
            wanted = ["page-%d" % i for i in range(5)]
            for title in wanted:
                self.register(title, contributors=["pager"])
            self.assertEqual([t for t in self.feed_titles("rest/metadata/atom") if t.startswith("page-")], wanted)
            self.assertEqual(self.feed_titles("rest/users/my_company/members/pager/property/assigned_metadata/atom"),
                             wanted)
        finally:
            self.server.admin("POST", "page-size", {"size": 25})

    def test_assigned_entries_are_those_naming_the_member(self):
        self.register("for-ann", contributors=["ann", "bob"])
        self.register("for-bob", contributors=["bob"])
        rel = "rest/users/my_company/members/%s/property/assigned_metadata/atom"
        self.assertEqual(self.feed_titles(rel % "ann"), ["for-ann"])
        self.assertEqual(self.feed_titles(rel % "bob"), ["for-ann", "for-bob"])
        self.assertEqual(self.feed_titles(rel % "nobody"), [])

    def test_sending_to_a_camcorder_marks_the_entry_sent(self):
        number = self.register("to-camera", contributors=["cam"], entry_id="urn:meta:cam")
        body = (HEAD + "<entry><title>to-camera</title><id>urn:meta:cam</id><author><name>demo</name></author>"
                "<updated>2024-05-01T09:30:00+09:00</updated><content> src=rest/metadata/%s/</content></entry>"
                % number)
        r = self.server.request("POST", "rest/users/my_company/camcorders/SN-1/", body=body)
        self.assertEqual(r.status, 200, r.body)
        sent = self.server.get("rest/metadata/%s/" % number).xml().documentElement
        self.assertEqual(child_text(child(child(sent, "summary"), "Status"), "Progress"), "Sent")

    def test_camcorder_path_is_shared_with_the_device_routes(self):
        rel = "rest/users/my_company/camcorders/NO-SUCH-CAM/"
        self.assertEqual(self.server.get(rel).status, 404)
        r = self.server.request("PUT", rel, body="x")
        self.assertEqual(r.status, 405)
        self.assertEqual(set(r.header("Allow").split(", ")), {"GET", "DELETE", "POST"})

    def test_bad_requests_answer_400_or_404(self):
        cases = [("POST", "rest/metadata/", "<entry><title>x</title"),
                 ("POST", "rest/metadata/", HEAD + "<feed><title>x</title></feed>"),
                 ("POST", "rest/metadata/", HEAD + "<entry><title/></entry>"),
                 ("POST", "rest/users/my_company/camcorders/SN-1/", HEAD + "<entry><title>t</title></entry>"),
                 ("POST", "rest/users/my_company/camcorders/SN-1/",
                  HEAD + "<entry><title>t</title><content>src=x</content></entry>"),
                 ("POST", "rest/users/my_company/camcorders/SN-1/",
                  HEAD + "<entry><title>t</title><content> src= </content></entry>"),
                 ("GET", "rest/metadata/atom?page=0", None),
                 ("GET", "rest/metadata/999999/", None)]
        for method, rel, body in cases:
            with self.subTest(rel=rel, body=body):
                r = self.server.request(method, rel, body=body)
                self.assertIn(r.status, (400, 404), r.body)


if __name__ == "__main__":
    unittest.main()
