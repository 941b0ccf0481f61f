"""The shot, clip and clip-file feeds: form, counts, paging, filters, order."""

import re
import unittest
from urllib.parse import quote, urlsplit, parse_qs

from tests import support
from tests.support import child, child_text, entries, titles

DATE = re.compile(r"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}$")


def assert_compact(test, node):
    """Every element holding text holds only that text, with no whitespace
    before it (readers take the first child node as the value)."""
    for element in node.getElementsByTagName("*"):
        texts = [c for c in element.childNodes
                 if c.nodeType == c.TEXT_NODE and c.nodeValue.strip()]
        if texts:
            test.assertEqual(len(element.childNodes), 1, element.tagName)
            test.assertEqual(element.firstChild.nodeValue, element.firstChild.nodeValue.lstrip(),
                             element.tagName)


def next_link(feed):
    links = [l for l in feed.documentElement.childNodes
             if l.nodeType == l.ELEMENT_NODE and l.tagName == "link" and l.getAttribute("rel") == "next"]
    return links[0].getAttribute("href") if links else None


def counts(feed):
    root = feed.documentElement
    return tuple(int(child_text(root, "opensearch:" + n))
                 for n in ("totalResults", "startIndex", "itemsPerPage"))


class FeedTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = support.dataset(*support.MAIN)
        cls.index = support.load_index(cls.data)
        cls.shots = {s["number"]: s for s in cls.index["shots"]}
        cls.server = support.Server(cls.data)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def feed(self, rel):
        r = self.server.get(rel)
        self.assertEqual(r.status, 200, r.body)
        self.assertTrue(r.header("Content-Type").startswith("application/atom+xml"))
        return r.xml()

    def test_newest_first_page_has_20_entries_counts_and_next_link(self):
        feed = self.feed("rest/shots/atom?item=uploaded&order=desc&preview=true&page=1")
        by_upload = sorted(self.index["shots"], key=lambda s: s["uploaded"], reverse=True)
        self.assertEqual(titles(feed), [str(s["number"]) for s in by_upload[:20]])
        self.assertEqual(counts(feed), (23, 1, 20))
        href = next_link(feed)
        self.assertTrue(href.startswith(self.server.url + "rest/shots/atom?"))
        query = parse_qs(urlsplit(href).query)
        self.assertEqual(query, {"item": ["uploaded"], "order": ["desc"], "preview": ["true"], "page": ["2"]})

        last = self.feed("rest/shots/atom?item=uploaded&order=desc&preview=true&page=2")
        self.assertEqual(titles(last), [str(s["number"]) for s in by_upload[20:]])
        self.assertEqual(counts(last), (23, 21, 20))
        self.assertIsNone(next_link(last))

    def test_page_past_the_end_is_empty_and_without_next(self):
        feed = self.feed("rest/shots/atom?page=9")
        self.assertEqual(titles(feed), [])
        self.assertEqual(counts(feed), (23, 161, 20))
        self.assertIsNone(next_link(feed))

    def test_feed_form_namespaces_prefix_dates_and_compact_text(self):
        r = self.server.get("rest/shots/atom?page=1")
        text = r.body.decode("utf-8")
        self.assertIn('<feed xmlns="http://www.w3.org/2005/Atom" '
                      'xmlns:opensearch="http://a9.com/-/spec/opensearch/1.1/">', text)
        self.assertIn("<opensearch:totalResults>23</opensearch:totalResults>", text)
        feed = r.xml()
        assert_compact(self, feed)
        dates = [e.firstChild.nodeValue for name in ("updated", "published")
                 for e in feed.getElementsByTagName(name)]
        self.assertTrue(dates)
        for value in dates:
            self.assertRegex(value, DATE)
        self.assertEqual({d[-6:] for d in dates}, {"+09:00"})

    def test_shot_entries(self):
        feed = self.feed("rest/shots/atom?page=1")
        seen_unpublished = False
        for entry in entries(feed):
            shot = self.shots[int(child_text(entry, "title"))]
            with self.subTest(shot=shot["number"]):
                self.assertEqual(child_text(entry, "updated"), shot["uploaded"])
                self.assertEqual(child_text(entry, "published"), shot["published"])
                seen_unpublished |= shot["published"] is None
                self.assertEqual(child_text(child(entry, "author"), "name"), shot["author"])
                self.assertEqual(child(entry, "category").getAttribute("term"), shot["category"])
                icon = child(entry, "icon")
                self.assertEqual(icon.getAttribute("type"), "image/jpeg")
                self.assertTrue(icon.getAttribute("src").startswith(self.server.url + "ftproot/"))
                content = child(entry, "content")
                main = child(content, "ClipMain")
                self.assertIsNotNone(main, "content must hold a ClipMain element")
                self.assertEqual(main.getAttribute("xmlns"), shot["clips"][0]["urn"])
                self.assertEqual(child_text(child(main, "ClipContent"), "ClipName"),
                                 shot["clips"][0]["name"])
        self.assertTrue(seen_unpublished)
        image = self.server.get(icon.getAttribute("src"))
        self.assertEqual(image.body[:2], b"\xff\xd8")

    def test_filters(self):
        shots = self.index["shots"]
        author = next(s["author"] for s in shots if any(ord(c) > 127 for c in s["author"]))
        gsid = shots[5]["global_shot_id"]
        media = shots[0]["media"]
        day = lambda s: s["uploaded"][:10].replace("-", "")
        cases = [
            ("global_shot_id=" + gsid, lambda s: s["global_shot_id"] == gsid),
            ("fromdate=20240302&todate=20240303", lambda s: "20240302" <= day(s) <= "20240303"),
            ("fromdate=20240304", lambda s: day(s) >= "20240304"),
            ("todate=20240301", lambda s: day(s) <= "20240301"),
            ("user=" + quote(author), lambda s: s["author"] == author),
            ("user=" + quote("../../escape attempt"), lambda s: s["author"] == "../../escape attempt"),
            ("media=" + media, lambda s: s["media"] == media),
            ("user=nobody", lambda s: False),
        ]
        for query, keep in cases:
            with self.subTest(query):
                feed = self.feed("rest/shots/atom?" + query)
                wanted = [str(s["number"]) for s in shots if keep(s)]
                self.assertTrue(wanted or query == "user=nobody")
                self.assertEqual(titles(feed), wanted[:20])
                self.assertEqual(counts(feed)[0], len(wanted))

    def test_sort_items_and_orders(self):
        shots = self.index["shots"]
        keys = {
            "uploaded": lambda s: s["uploaded"],
            "starttimecode": lambda s: s["clips"][0]["start_timecode"],
            "duration": lambda s: sum(c["frames"] for c in s["clips"]),
            "userclipname": lambda s: s["clips"][0]["meta"]["UserClipName"],
        }
        for item, key in keys.items():
            for order in ("asc", "desc"):
                with self.subTest(item=item, order=order):
                    wanted = sorted(shots, key=lambda s: (key(s), s["number"]), reverse=order == "desc")
                    feed = self.feed("rest/shots/atom?item=%s&order=%s" % (item, order))
                    self.assertEqual(titles(feed), [str(s["number"]) for s in wanted[:20]])

    def test_bad_parameters_answer_400(self):
        for query in ("page=0", "page=abc", "page=-1", "fromdate=2024-03-01", "todate=2024030",
                      "item=size", "order=up"):
            with self.subTest(query):
                self.assertEqual(self.server.get("rest/shots/atom?" + query).status, 400)

    def test_clip_feed_chains_the_clips_of_a_shot(self):
        shot = next(s for s in self.index["shots"] if len(s["clips"]) == 2)
        feed = self.feed("rest/shots/%d/atom?page=1" % shot["number"])
        assert_compact(self, feed)
        self.assertEqual(titles(feed), [str(c["number"]) for c in shot["clips"]])
        self.assertEqual(counts(feed), (2, 1, 20))
        self.assertIsNone(next_link(feed))
        gids = [c["global_clip_id"] for c in shot["clips"]]
        for index, entry in enumerate(entries(feed)):
            content = child(child(child(entry, "content"), "ClipMain"), "ClipContent")
            relation = child(content, "Relation")
            connection = child(relation, "Connection")
            self.assertEqual(child_text(content, "GlobalClipID"), gids[index])
            self.assertEqual(child_text(relation, "GlobalShotID"), shot["global_shot_id"])
            self.assertEqual(child_text(child(connection, "Top"), "GlobalClipID"), gids[0])
            nxt = child(connection, "Next")
            self.assertEqual(child_text(nxt, "GlobalClipID") if nxt else None,
                             gids[index + 1] if index + 1 < len(gids) else None)
            self.assertEqual(child_text(entry, "published"), shot["published"])

    def test_file_feed_lists_the_clip_files_with_absolute_sources(self):
        shot = self.shots[1001]
        clip = shot["clips"][0]
        feed = self.feed("rest/clips/%d/atom?page=1" % clip["number"])
        assert_compact(self, feed)
        self.assertEqual(titles(feed), ["CLIP", "ICON", "JPGICON", "BIN", "PROXY"])
        for entry in entries(feed):
            content = child(entry, "content")
            title = child_text(entry, "title")
            self.assertEqual(content.getAttribute("type"), clip["files"][title]["type"])
            self.assertRegex(child_text(entry, "updated"), DATE)
            src = content.getAttribute("src")
            self.assertEqual(src, self.server.url + clip["files"][title]["path"])
            body = self.server.get(src).body
            with open("%s/%s" % (self.data, clip["files"][title]["path"]), "rb") as f:
                self.assertEqual(body, f.read(), title)

    def test_every_tenth_shot_offers_video_instead_of_proxy(self):
        shot = self.shots[1010]
        feed = self.feed("rest/clips/%d/atom" % shot["clips"][0]["number"])
        self.assertEqual(titles(feed), ["CLIP", "ICON", "JPGICON", "BIN", "VIDEO"])

    def test_unknown_shot_and_clip_answer_404(self):
        for rel in ("rest/shots/999/atom", "rest/shots/-1/atom", "rest/clips/1/atom",
                    "rest/clips_metadata/1"):
            with self.subTest(rel):
                self.assertEqual(self.server.get(rel).status, 404)


class SmallPageTest(unittest.TestCase):
    def test_page_size_splits_clip_and_file_feeds(self):
        server = support.Server(support.dataset(*support.MAIN), "--page-size", "2")
        try:
            feed = server.get("rest/clips/5001/atom?page=1").xml()
            self.assertEqual(titles(feed), ["CLIP", "ICON"])
            self.assertEqual(counts(feed), (5, 1, 2))
            self.assertIn("page=2", next_link(feed))
            feed = server.get("rest/clips/5001/atom?page=3").xml()
            self.assertEqual(titles(feed), ["PROXY"])
            self.assertIsNone(next_link(feed))
            feed = server.get("rest/shots/1001/atom").xml()
            self.assertEqual(len(titles(feed)), 2)
            self.assertIsNone(next_link(feed))
        finally:
            server.stop()


if __name__ == "__main__":
    unittest.main()
