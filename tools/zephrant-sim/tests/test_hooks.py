"""Test hooks: the request journal, fault injection and the admin actions."""

import http.client
import json
import os
import socket
import time
import unittest
import xml.dom.minidom
from urllib.parse import quote
from xml.parsers.expat import ExpatError

from tests import support
from tests.support import child, child_text, entries, titles

PROXY = "ftproot/1001/A001C001/A001C001.MP4"
BOUNDARY = "boundary_.oOo._MTIzNDU2Nzg5MA=="
RENAME_FIRST = ('<?xml version="1.0" encoding="UTF-8"?><entry><ClipMetadata>'
                "<UserClipName>000 first of all</UserClipName></ClipMetadata></entry>")


def multipart_body(name, filename, data, boundary=BOUNDARY):
    return (("--%s\r\nContent-Type: video/mp4\r\n"
             "Content-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n\r\n")
            % (boundary, name, filename)).encode("utf-8") + data + ("\r\n--%s--\r\n" % boundary).encode()


class JournalTest(unittest.TestCase):
    def setUp(self):
        self.folder = support.scratch("journal")
        self.path = os.path.join(self.folder, "journal.jsonl")
        self.server = support.Server(support.dataset(*support.MAIN), "--journal", self.path,
                                     "--upload-dir", os.path.join(self.folder, "up"))

    def tearDown(self):
        self.server.stop()

    def read_file(self):
        with open(self.path, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def test_each_request_is_recorded_with_what_the_tests_need(self):
        s = self.server
        s.get("rest/shots/atom?item=uploaded&order=desc&preview=true&page=1")
        s.get(PROXY, headers={"Range": "bytes=10-", "ignoreTraffic": "true"})
        s.request("POST", "rest/trafficreport", body=b"size=1234&type=TYPE_API_PROXY_DOWNLOAD&resourcename=A.MP4",
                  headers={"Content-Type": "application/x-www-form-urlencoded; charset=UTF-8"})
        s.request("PUT", "rest/clips_metadata/5001",
                  body='<?xml version="1.0" encoding="UTF-8"?><entry><ClipMetadata><UserClipName>Zoë</UserClipName>'
                       '<Scenario><SceneNo/><TakeNo/></Scenario></ClipMetadata></entry>'.encode("utf-8"))
        s.request("POST", "rest/upload/proxy", body=multipart_body("file", "clip_001.MP4", b"12345"),
                  headers={"Content-Type": 'multipart/form-data; boundary="%s"' % BOUNDARY})
        s.get("rest/services", auth=False)

        records = self.read_file()
        self.assertEqual(records, s.journal())
        self.assertEqual([r["seq"] for r in records], sorted(r["seq"] for r in records))
        feed, ranged, traffic, put, upload, anonymous = records
        self.assertEqual((feed["method"], feed["path"], feed["status"]), ("GET", "rest/shots/atom", 200))
        self.assertEqual(feed["query"], "item=uploaded&order=desc&preview=true&page=1")
        self.assertEqual(feed["params"]["item"], ["uploaded"])
        self.assertEqual(feed["user"], "demo")
        self.assertEqual((ranged["range"], ranged["ignoreTraffic"], ranged["status"]), ("bytes=10-", "true", 206))
        self.assertEqual(traffic["form"], {"size": "1234", "type": "TYPE_API_PROXY_DOWNLOAD",
                                           "resourcename": "A.MP4"})
        self.assertEqual(traffic["content_type"], "application/x-www-form-urlencoded; charset=UTF-8")
        self.assertIn("<UserClipName>Zoë</UserClipName>", put["body"])
        self.assertEqual(upload["stored"], "clip_001.MP4")
        self.assertEqual(upload["parts"][0]["headers"], [
            ["Content-Type", "video/mp4"],
            ["Content-Disposition", 'form-data; name="file"; filename="clip_001.MP4"']])
        self.assertEqual(upload["parts"][0]["size"], 5)
        self.assertEqual((anonymous["status"], anonymous["user"]), (401, None))
        self.assertEqual(feed["headers"]["Authorization"], "Basic ***")
        self.assertNotIn(support.auth_header().split()[1], json.dumps(records))

    def test_reset_empties_memory_and_file(self):
        self.server.get("rest/services")
        self.assertEqual(len(self.read_file()), 1)
        self.server.admin("POST", "journal/reset")
        self.assertEqual(self.read_file(), [])
        self.assertEqual(self.server.journal(), [])
        self.server.get("rest/services")
        self.assertEqual([r["path"] for r in self.read_file()], ["rest/services"])


class FaultTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = support.dataset(*support.MAIN)
        cls.server = support.Server(cls.data)
        with open(os.path.join(cls.data, PROXY), "rb") as f:
            cls.bytes = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def tearDown(self):
        self.server.admin("DELETE", "faults")

    def fault(self, rule):
        return self.server.admin("POST", "faults", {"rule": rule})

    def test_status_answers_with_empty_or_given_body(self):
        self.fault("rest/shots/atom=status:503")
        r = self.server.get("rest/shots/atom")
        self.assertEqual((r.status, r.reason, r.body), (503, "Service Unavailable", b""))
        self.server.admin("DELETE", "faults")
        self.fault("rest/services=status:500:database=down: retry")
        r = self.server.get("rest/services")
        self.assertEqual((r.status, r.body), (500, b"database=down: retry"))

    def test_page_answers_200_with_its_type_and_body_in_place_of_the_file(self):
        cases = (("text/html; charset=utf-8", "<html><body>Sign in: here</body></html>"),
                 ("text/plain", None),
                 ("application/xhtml+xml", "<p/>"))
        for media_type, text in cases:
            with self.subTest(media_type):
                self.server.admin("DELETE", "faults")
                self.fault("GET ftproot/*.MP4=page:" + media_type + ("" if text is None else ":" + text))
                r = self.server.get(PROXY)
                self.assertEqual((r.status, r.headers["Content-Type"]), (200, media_type))
                self.assertEqual(r.body, (text or "").encode())
                self.assertEqual(r.headers["Content-Length"], str(len(r.body)))

    def test_traffic_report_can_be_refused_with_403(self):
        self.fault("rest/trafficreport=status:403")
        r = self.server.request("POST", "rest/trafficreport", body=b"size=1&type=T")
        self.assertEqual((r.status, r.reason), (403, "Forbidden"))

    def test_delay(self):
        self.fault("rest/services=delay:400")
        started = time.monotonic()
        r = self.server.get("rest/services")
        self.assertGreaterEqual(time.monotonic() - started, 0.4)
        self.assertEqual(r.status, 200)

    def test_stall_pauses_after_k_bytes(self):
        # A pause of seconds: the first bytes come well before it ends even
        # when a busy machine holds the server back for a while.
        self.fault("ftproot/*=stall:1000:3000")
        conn = self.server.connection()
        try:
            conn.request("GET", "/" + PROXY, headers={"Authorization": support.auth_header()})
            r = conn.getresponse()
            started = time.monotonic()
            head = r.read(1000)
            self.assertLess(time.monotonic() - started, 2.0)
            rest = r.read()
            self.assertGreaterEqual(time.monotonic() - started, 2.9)
            self.assertEqual(head + rest, self.bytes)
        finally:
            conn.close()

    def test_stall_ends_when_its_rule_is_removed(self):
        # A pause far longer than the test: only the removal can end it.
        rule = self.fault("ftproot/*=stall:1000:600000")
        conn = self.server.connection()
        try:
            conn.request("GET", "/" + PROXY, headers={"Authorization": support.auth_header()})
            r = conn.getresponse()
            head = r.read(1000)
            self.server.admin("DELETE", "faults/%d" % rule["id"])
            self.assertEqual(head + r.read(), self.bytes)
        finally:
            conn.close()

    def test_drip_sends_a_byte_at_a_time_after_k_bytes(self):
        rule = self.fault("ftproot/*=drip:1000:200")
        conn = self.server.connection()
        try:
            conn.request("GET", "/" + PROXY, headers={"Authorization": support.auth_header()})
            r = conn.getresponse()
            self.assertEqual(int(r.getheader("Content-Length")), len(self.bytes))
            head = r.read(1000)
            started = time.monotonic()
            drops = r.read(3)
            # Three bytes a fifth of a second apart come no sooner than two
            # fifths after the first could.
            self.assertGreaterEqual(time.monotonic() - started, 0.4)
            self.server.admin("DELETE", "faults/%d" % rule["id"])
            self.assertEqual(head + drops + r.read(), self.bytes)
        finally:
            conn.close()

    def test_moved_redirects_to_any_address(self):
        self.fault("ftproot/*=moved:http://127.0.0.1:9/nowhere/x.MP4?a=1")
        r = self.server.get(PROXY)
        self.assertEqual((r.status, r.reason, r.body), (302, "Found", b""))
        self.assertEqual(r.header("Location"), "http://127.0.0.1:9/nowhere/x.MP4?a=1")

    def test_refuse_challenges_credentials_that_hold(self):
        self.fault("rest/services=refuse@1")
        r = self.server.get("rest/services")
        self.assertEqual(r.status, 401)
        self.assertTrue(r.header("WWW-Authenticate").startswith("Basic realm="))
        self.assertEqual(self.server.get("rest/services").status, 200)

    def test_drip_and_moved_need_their_arguments(self):
        for bad in ("x=drip:5", "x=drip:5:soon", "x=moved", "x=moved:"):
            with self.subTest(bad):
                r = self.server.request("POST", "_admin/faults", body=json.dumps({"rule": bad}), auth=False)
                self.assertEqual(r.status, 400)

    def test_close_after_k_bytes(self):
        self.fault("ftproot/*=close:1000")
        with self.assertRaises(http.client.IncompleteRead) as caught:
            self.server.get(PROXY)
        self.assertEqual(caught.exception.partial, self.bytes[:1000])

    def test_chunked_ends_a_sizeless_body_early_as_if_whole(self):
        self.fault("ftproot/*=chunked:100000")
        r = self.server.get(PROXY)
        self.assertEqual((r.status, r.header("Content-Length")), (200, None))
        self.assertEqual(r.header("Transfer-Encoding"), "chunked")
        self.assertEqual(r.body, self.bytes[:100000])

    def test_badchunk_ignores_range_and_breaks_the_chunks_at_the_same_byte(self):
        self.fault("ftproot/*=badchunk:100000")
        for headers in ({}, {"Range": "bytes=100000-"}):
            with self.assertRaises(http.client.IncompleteRead) as caught:
                self.server.get(PROXY, headers=headers)
            self.assertEqual(caught.exception.partial, self.bytes[:100000])
        journal = [entry for entry in self.server.journal() if entry["path"] == PROXY]
        self.assertEqual([entry["status"] for entry in journal], [200, 200])

    def test_head_adds_lines_to_the_head_and_keeps_the_body(self):
        self.fault("ftproot/*=head:5000")
        with socket.create_connection((self.server.host, self.server.port), timeout=60) as conn:
            conn.sendall(("GET /%s HTTP/1.1\r\nHost: x\r\nAuthorization: %s\r\nConnection: close\r\n\r\n"
                          % (PROXY, support.auth_header())).encode())
            data = b""
            while True:
                piece = conn.recv(65536)
                if not piece:
                    break
                data += piece
        head, _, body = data.partition(b"\r\n\r\n")
        lines = head.split(b"\r\n")
        self.assertEqual(lines[0], b"HTTP/1.1 200 OK")
        floods = [line for line in lines if line.startswith(b"X-Flood-")]
        self.assertEqual(floods[0], b"X-Flood-0: v")
        self.assertEqual(len(set(floods)), 5000)
        self.assertEqual(body, self.bytes)

    def test_drop_closes_without_answer(self):
        self.fault("rest/services=drop")
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.server.get("rest/services")

    def test_norange_and_416(self):
        self.fault("ftproot/*.MP4=norange")
        r = self.server.get(PROXY, headers={"Range": "bytes=100-"})
        self.assertEqual((r.status, r.body), (200, self.bytes))
        self.server.admin("DELETE", "faults")
        self.fault("ftproot/*=416")
        r = self.server.get(PROXY, headers={"Range": "bytes=100-"})
        self.assertEqual(r.status, 416)
        self.assertEqual(r.header("Content-Range"), "bytes */%d" % len(self.bytes))

    def test_cut_serves_the_first_bytes_under_a_length_that_says_so(self):
        self.fault("GET ftproot/*.MP4=cut:1000")
        r = self.server.get(PROXY)
        self.assertEqual((r.status, r.body, r.header("Content-Length")), (200, self.bytes[:1000], "1000"))
        r = self.server.get(PROXY, headers={"Range": "bytes=900-"})
        self.assertEqual((r.status, r.body), (206, self.bytes[900:1000]))
        self.assertEqual(r.header("Content-Range"), "bytes 900-999/1000")

    def test_changed_serves_another_version_of_the_same_size(self):
        before = self.server.get(PROXY)
        self.fault("GET ftproot/*.MP4=changed")
        inverted = self.bytes[:8] + bytes(b ^ 0xFF for b in self.bytes[8:])
        r = self.server.get(PROXY)
        self.assertEqual((r.status, r.body), (200, inverted))
        self.assertNotEqual(r.header("ETag"), before.header("ETag"))
        self.assertNotEqual(r.header("Last-Modified"), before.header("Last-Modified"))
        # A range of the version served before is no range of this one.
        for validator in (before.header("ETag"), before.header("Last-Modified")):
            r = self.server.get(PROXY, headers={"Range": "bytes=100-", "If-Range": validator})
            self.assertEqual((r.status, r.body), (200, inverted))
        r = self.server.get(PROXY, headers={"Range": "bytes=100-"})
        self.assertEqual((r.status, r.body), (206, inverted[100:]))

    def test_garbage_is_not_xml(self):
        self.fault("rest/shots/atom=garbage")
        r = self.server.get("rest/shots/atom")
        self.assertEqual(r.status, 200)
        with self.assertRaises(ExpatError):
            xml.dom.minidom.parseString(r.body)

    def test_redirect_without_location(self):
        self.fault("rest/services=redirect")
        r = self.server.get("rest/services")
        self.assertEqual((r.status, r.reason), (302, "Found"))
        self.assertIsNone(r.header("Location"))

    def test_fail_next_n_then_recover(self):
        self.fault("rest/clips/*/atom=fail:2:500")
        statuses = [self.server.get("rest/clips/5001/atom").status for _ in range(3)]
        self.assertEqual(statuses, [500, 500, 200])
        self.assertEqual(self.server.admin("GET", "faults"), [])

    def links(self, dom):
        return {child.getAttribute("rel"): child.getAttribute("href")
                for child in dom.documentElement.getElementsByTagName("link")
                if child.parentNode is dom.documentElement}

    def test_hostile_feeds(self):
        self.fault("rest/shots/atom=total:9223372036854775807")
        dom = self.server.get("rest/shots/atom?page=1").xml()
        self.assertEqual(child_text(dom.documentElement, "opensearch:totalResults"), "9223372036854775807")
        self.server.admin("DELETE", "faults")

        self.fault("rest/shots/atom=nextloop")
        for page in ("1", "2", "9"):
            with self.subTest(page=page):
                links = self.links(self.server.get("rest/shots/atom?preview=true&page=" + page).xml())
                self.assertTrue(links["self"].endswith("page=" + page))
                self.assertEqual(links["next"], links["self"][:-len(page)] + "1")
        self.server.admin("DELETE", "faults")

        self.fault("rest/shots/atom=retitle:1002:-1")
        self.assertEqual(titles(self.server.get("rest/shots/atom?page=1").xml())[:3], ["1001", "-1", "1003"])
        self.server.admin("DELETE", "faults")
        self.fault("rest/shots/atom=retitle:1002:")
        shown = entries(self.server.get("rest/shots/atom?page=1").xml())
        self.assertIsNone(child_text(shown[1], "title"))
        self.assertEqual(child_text(shown[2], "title"), "1003")
        self.server.admin("DELETE", "faults")

        self.fault("rest/shots/1002/atom=longtitle:5003:10")
        self.assertEqual(titles(self.server.get("rest/shots/1002/atom").xml())[0], "5003500350")
        self.server.admin("DELETE", "faults")
        self.fault("rest/shots/1002/atom=longid:3000")
        feed = self.server.get("rest/shots/1002/atom").xml()
        ids = [node.firstChild.data for node in feed.getElementsByTagName("GlobalClipID")]
        self.assertTrue(ids)
        self.assertEqual({len(text) for text in ids}, {3000})
        self.assertEqual(len({text[:2048] for text in ids}), 1)
        self.assertGreater(len(set(ids)), 1)
        self.server.admin("DELETE", "faults")
        self.fault("rest/shots/atom=nest:1002:3")
        nested = child(entries(self.server.get("rest/shots/atom?page=1").xml())[1], "n")
        self.assertEqual(nested.firstChild.firstChild.tagName, "n")
        self.server.admin("DELETE", "faults")
        self.fault("rest/shots/atom=pi:1002")
        shown = entries(self.server.get("rest/shots/atom?page=1").xml())
        self.assertEqual([node.target for node in shown[1].childNodes if node.nodeType == node.PROCESSING_INSTRUCTION_NODE],
                         ["note"])
        self.assertEqual(titles(self.server.get("rest/shots/atom?page=1").xml())[:3], ["1001", "1002", "1003"])
        self.server.admin("DELETE", "faults")

        self.fault("rest/shots/1004/atom=alias:rest/shots/1001/atom")
        self.assertEqual(self.server.get("rest/shots/1004/atom").body, self.server.get("rest/shots/1001/atom").body)
        self.assertEqual(self.server.journal()[-2]["path"], "rest/shots/1004/atom")

    def test_large_feed_and_addresses_of_another_scheme(self):
        self.fault("rest/shots/atom=entries:30")
        dom = self.server.get("rest/shots/atom?page=1").xml()
        shown = titles(dom)
        self.assertEqual(shown[20:], [str(900001 + i) for i in range(30)])
        self.assertEqual(child_text(dom.documentElement, "opensearch:totalResults"), "53")
        first, copy = entries(dom)[0], entries(dom)[20]
        self.assertEqual(child(copy, "icon").getAttribute("src"), child(first, "icon").getAttribute("src"))
        self.assertEqual(titles(self.server.get("rest/shots/atom?page=2").xml()), ["1021", "1022", "1023"])
        # Copies keep the dates of their shots and pass the same filters; a
        # filter by global shot id finds none of them.
        self.assertEqual(titles(self.server.get("rest/shots/atom?global_shot_id=nothing&page=1").xml()), [])
        day = titles(self.server.get("rest/shots/atom?fromdate=20240301&todate=20240301&page=1").xml())
        self.assertEqual(day, ["1001", "1002", "1003", "900001", "900002", "900003", "900024", "900025", "900026"])
        self.assertEqual(self.server.get("rest/shots/900001/atom").status, 404)
        self.server.admin("DELETE", "faults")
        self.assertEqual(len(titles(self.server.get("rest/shots/atom?page=1").xml())), 20)

        self.fault("rest/clips/*/atom=scheme:file")
        feed = self.server.get("rest/clips/5001/atom").xml()
        sources = [child(e, "content").getAttribute("src") for e in entries(feed)]
        self.assertTrue(sources)
        self.assertTrue(all(src.startswith("file://127.0.0.1:") for src in sources), sources)

    def test_method_pattern_and_first_match(self):
        self.fault("PUT rest/clips_metadata/*=status:500")
        self.fault("rest/clips_metadata/5001=status:418")
        self.assertEqual(self.server.request("PUT", "rest/clips_metadata/5001", body=b"<x/>").status, 500)
        self.assertEqual(self.server.get("rest/clips_metadata/5001").status, 418)
        self.assertEqual(self.server.get("rest/clips_metadata/5002").status, 200)

    def test_faults_are_journaled_and_bad_rules_refused(self):
        rule = self.fault("rest/services=status:502@1")
        self.assertEqual(rule["remaining"], 1)
        self.server.get("rest/services")
        self.assertEqual(self.server.journal()[-1]["fault"], "rest/services=status:502@1")
        for bad in ("rest/services", "x=explode", "x=status:abc", "x=stall:5", "x=fail:0", "x=total:many",
                    "x=retitle:1", "x=alias:/", "x=entries:-1", "x=scheme:", "x=scheme:1x",
                    "x=longtitle:1:big", "x=nest:1", "x=pi:", "x=longid:", "x=longid:many", "x=page:",
                    "x=page:html", "x=page:text/html\nX: y"):
            with self.subTest(bad):
                r = self.server.request("POST", "_admin/faults", body=json.dumps({"rule": bad}), auth=False)
                self.assertEqual(r.status, 400)


class StartFaultTest(unittest.TestCase):
    def test_faults_given_at_start_act(self):
        server = support.Server(support.dataset(*support.MAIN), "--fault", "rest/shots/1002/atom=status:500@1",
                                "--fault", "GET rest/services=delay:10")
        try:
            self.assertEqual(server.get("rest/shots/1002/atom").status, 500)
            self.assertEqual(server.get("rest/shots/1002/atom").status, 200)
            self.assertEqual([r["rule"] for r in server.admin("GET", "faults")], ["GET rest/services=delay:10"])
        finally:
            server.stop()


class AdminShotTest(unittest.TestCase):
    def setUp(self):
        self.data = support.dataset(*support.MAIN)
        self.server = support.Server(self.data)

    def tearDown(self):
        self.server.stop()

    def newest(self):
        feed = self.server.get("rest/shots/atom?item=uploaded&order=desc&page=1").xml()
        return entries(feed)[0]

    def test_added_shot_is_the_newest_with_its_own_clips_and_files(self):
        before = self.newest()
        shot = self.server.admin("POST", "shots", {"author": "Ünïcode Tester", "clips": 3, "published": True})
        self.assertEqual(shot["number"], 1024)
        newest = self.newest()
        self.assertEqual(child_text(newest, "title"), "1024")
        self.assertGreater(child_text(newest, "updated"), child_text(before, "updated"))
        self.assertEqual(child_text(child(newest, "author"), "name"), "Ünïcode Tester")
        self.assertIsNotNone(child_text(newest, "published"))
        clips = self.server.get("rest/shots/1024/atom").xml()
        self.assertEqual(titles(clips), [str(n) for n in shot["clips"]])
        files = self.server.get("rest/clips/%d/atom" % shot["clips"][0]).xml()
        src = [child(e, "content").getAttribute("src") for e in entries(files)
               if child_text(e, "title") == "PROXY"][0]
        self.assertIn("/ftproot/1024/", src)
        self.assertEqual(self.server.get(src).status, 200)
        doc = self.server.get(src.replace(".MP4", ".XML")).xml()
        self.assertEqual(doc.getElementsByTagName("GlobalShotID")[0].firstChild.nodeValue,
                         shot["global_shot_id"])

    def test_publish_unpublish_and_delete(self):
        index = support.load_index(self.data)
        number = next(s["number"] for s in index["shots"] if s["published"] is None)
        self.server.admin("POST", "shots/%d/publish" % number)
        feed = self.server.get("rest/shots/atom?global_shot_id=" +
                               next(s["global_shot_id"] for s in index["shots"] if s["number"] == number)).xml()
        self.assertRegex(child_text(entries(feed)[0], "published"), r"\+09:00$")
        self.server.admin("POST", "shots/%d/publish" % number, {"published": False})
        feed = self.server.get("rest/shots/%d/atom" % number).xml()
        self.assertIsNone(child_text(entries(feed)[0], "published"))
        self.server.admin("DELETE", "shots/%d" % number)
        self.assertEqual(self.server.get("rest/shots/%d/atom" % number).status, 404)
        self.assertNotIn(str(number), titles(self.server.get("rest/shots/atom?page=1").xml()) +
                         titles(self.server.get("rest/shots/atom?page=2").xml()))

    def test_lists_read_before_a_change_follow_it(self):
        # The service keeps orders and indexes between requests: each change
        # must show in lists that were read (and kept) before it.
        index = support.load_index(self.data)
        victim = index["shots"][3]
        by_id = "rest/shots/atom?global_shot_id=" + quote(victim["global_shot_id"])
        by_name = "rest/shots/atom?item=userclipname&order=asc&page=%d"
        newest = "rest/shots/atom?item=uploaded&order=desc&page=%d"

        def all_titles(rel):
            return sum((titles(self.server.get(rel % page).xml()) for page in (1, 2)), [])

        before = all_titles(by_name)
        self.assertNotEqual(before[0], "1001")
        r = self.server.request("PUT", "rest/clips_metadata/5001", body=RENAME_FIRST.encode("utf-8"))
        self.assertEqual(r.status, 200)
        renamed = all_titles(by_name)
        self.assertEqual(renamed[0], "1001")
        self.assertEqual(sorted(renamed), sorted(before))

        self.assertEqual(titles(self.server.get(by_id).xml()), [str(victim["number"])])
        self.assertIn(str(victim["number"]), all_titles(newest))
        self.server.admin("DELETE", "shots/%d" % victim["number"])
        self.assertEqual(titles(self.server.get(by_id).xml()), [])
        self.assertNotIn(str(victim["number"]), all_titles(newest))

        added = self.server.admin("POST", "shots", {})
        self.assertEqual(all_titles(newest)[0], str(added["number"]))

    def test_page_size_can_change_at_run_time(self):
        self.server.admin("POST", "page-size", {"size": 5})
        feed = self.server.get("rest/shots/atom").xml()
        self.assertEqual(len(entries(feed)), 5)
        self.assertEqual(child_text(feed.documentElement, "opensearch:itemsPerPage"), "5")
        self.assertEqual(self.server.admin("GET", "state")["page_size"], 5)

    def test_password_can_change_at_run_time(self):
        self.assertEqual(self.server.get("rest/services").status, 200)
        self.assertEqual(self.server.admin("POST", "password", {"password": "changed"}), {"user": support.USER})
        refused = self.server.get("rest/services")
        self.assertEqual(refused.status, 401)
        self.assertTrue(refused.header("WWW-Authenticate").startswith("Basic "))
        changed = {"Authorization": support.auth_header(password="changed")}
        self.assertEqual(self.server.get("rest/services", headers=changed).status, 200)
        self.assertEqual(self.server.admin("POST", "password", "again"), {"user": support.USER})
        self.assertEqual(self.server.get("rest/services", headers=changed).status, 401)
        r = self.server.request("POST", "_admin/password", body=json.dumps({"password": ""}), auth=False)
        self.assertEqual(r.status, 400)


if __name__ == "__main__":
    unittest.main()
