"""Requests that change the service: uploads, clip metadata, traffic reports
and shot deletion."""

import hashlib
import os
import unittest

from tests import support
from tests.support import child, child_text, entries, titles
from tests.test_hooks import BOUNDARY, multipart_body

CLIENT_PUT = (
    '<?xml version="1.0" encoding="UTF-8"?><entry><ClipMetadata>'
    "<UserClipName>Neuer Name ü</UserClipName><Access><Creator>Ann O'Hara</Creator></Access>"
    "<Shoot><Location><Latitude>-33.8568</Latitude></Location></Shoot>"
    "<Scenario><ProgramName>P&amp;Q</ProgramName><SceneNo.>4294967295</SceneNo.><TakeNo./></Scenario>"
    "<News><Reporter/></News></ClipMetadata></entry>")


class UploadTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = support.scratch("uploads")
        cls.uploads = os.path.join(cls.folder, "in")
        cls.server = support.Server(support.dataset(*support.MAIN), "--upload-dir", cls.uploads)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def upload(self, body, boundary=BOUNDARY, quoted=True):
        value = '"%s"' % boundary if quoted else boundary
        return self.server.request("POST", "rest/upload/proxy", body=body,
                                   headers={"Content-Type": "multipart/form-data; boundary=" + value})

    def test_stored_under_a_sanitised_name_inside_the_upload_folder(self):
        cases = [("clip_001.MP4", "clip_001.MP4"), ("../../evil.MP4", "evil.MP4"),
                 ("..\\..\\win.MP4", "win.MP4"), ("clip 1 ü.MP4", "clip_1__.MP4"),
                 ("..", "upload.bin"), (".hidden", "hidden"), ("", "upload.bin"),
                 ("/abs/path/a;b$c.mp4", "a_b_c.mp4")]
        for sent, stored in cases:
            with self.subTest(sent):
                data = os.urandom(3000) + b"\r\n--" + BOUNDARY[:10].encode() + b"\r\n" + os.urandom(100)
                r = self.upload(multipart_body("file", sent, data))
                self.assertEqual(r.status, 200, r.body)
                with open(os.path.join(self.uploads, stored), "rb") as f:
                    self.assertEqual(f.read(), data)
        self.assertEqual(os.listdir(self.folder), ["in"])
        self.assertFalse([n for n in os.listdir(self.uploads) if n.startswith(".")])

    def test_unquoted_boundary_and_a_large_file(self):
        data = os.urandom(8 * 1024 * 1024 + 17)
        r = self.upload(multipart_body("file", "big.MP4", data, "plainboundary123"), "plainboundary123", False)
        self.assertEqual(r.status, 200)
        with open(os.path.join(self.uploads, "big.MP4"), "rb") as f:
            self.assertEqual(hashlib.sha256(f.read()).digest(), hashlib.sha256(data).digest())

    def test_bad_uploads_answer_400_and_store_nothing(self):
        before = sorted(os.listdir(self.uploads)) if os.path.isdir(self.uploads) else []
        good = multipart_body("file", "never.MP4", b"abc")
        cases = [("no file part", multipart_body("other", "x.MP4", b"abc"), "multipart/form-data; boundary=" + BOUNDARY),
                 ("truncated", good[:-10], 'multipart/form-data; boundary="%s"' % BOUNDARY),
                 ("no boundary in body", b"just bytes", 'multipart/form-data; boundary="%s"' % BOUNDARY),
                 ("not multipart", good, "application/octet-stream")]
        for name, body, ctype in cases:
            with self.subTest(name):
                r = self.server.request("POST", "rest/upload/proxy", body=body, headers={"Content-Type": ctype})
                self.assertEqual(r.status, 400)
        after = sorted(os.listdir(self.uploads)) if os.path.isdir(self.uploads) else []
        self.assertEqual(after, before)


class ClipMetadataTest(unittest.TestCase):
    def setUp(self):
        self.server = support.Server(support.dataset(*support.MAIN))

    def tearDown(self):
        self.server.stop()

    def record(self, clip):
        r = self.server.get("rest/clips_metadata/%d" % clip)
        self.assertEqual(r.status, 200)
        root = r.xml().documentElement
        self.assertEqual(root.tagName, "ClipMetadata")
        return root

    def test_get_answers_the_editable_record(self):
        index = support.load_index(support.dataset(*support.MAIN))
        clip = index["shots"][1]["clips"][1]
        root = self.record(clip["number"])
        meta = clip["meta"]
        self.assertEqual(child_text(root, "UserClipName"), meta["UserClipName"])
        self.assertEqual(child_text(child(root, "Access"), "Creator"), meta["Creator"])
        location = child(child(root, "Shoot"), "Location")
        self.assertEqual(child_text(location, "PlaceName"), meta["PlaceName"])
        self.assertEqual(child_text(location, "Latitude"), meta["Latitude"])
        self.assertEqual(child_text(child(root, "Scenario"), "SceneNo."), str(meta["SceneNo."]))
        self.assertEqual(child_text(child(root, "News"), "Object"), meta["Object"])

    def test_put_is_stored_and_reflected_in_get_feeds_and_the_clip_file(self):
        r = self.server.request("PUT", "rest/clips_metadata/5001", body=CLIENT_PUT.encode("utf-8"))
        self.assertEqual(r.status, 200)
        root = self.record(5001)
        self.assertEqual(child_text(root, "UserClipName"), "Neuer Name ü")
        self.assertEqual(child_text(child(root, "Access"), "Creator"), "Ann O'Hara")
        shoot = child(root, "Shoot")
        self.assertIsNone(child(shoot, "Shooter"))
        self.assertEqual(child_text(child(shoot, "Location"), "Latitude"), "-33.8568")
        self.assertIsNone(child(child(shoot, "Location"), "PlaceName"))
        scenario = child(root, "Scenario")
        self.assertEqual(child_text(scenario, "ProgramName"), "P&Q")
        self.assertEqual(child_text(scenario, "SceneNo."), "4294967295")
        self.assertEqual(child_text(scenario, "TakeNo."), "")
        self.assertEqual(child_text(child(root, "News"), "Reporter"), "")
        self.assertIsNone(child(child(root, "News"), "Purpose"))

        shot_entry = entries(self.server.get("rest/shots/atom?item=uploaded&order=asc").xml())[0]
        clip_entry = entries(self.server.get("rest/shots/1001/atom").xml())[0]
        clip_file = self.server.get("ftproot/1001/A001C001/A001C001.XML").xml()
        for where, node in (("shot feed", shot_entry), ("clip feed", clip_entry), ("clip file", clip_file)):
            with self.subTest(where):
                meta = node.getElementsByTagName("ClipMetadata")[0]
                self.assertEqual(child_text(meta, "UserClipName"), "Neuer Name ü")
                access = child(meta, "Access")
                self.assertEqual(child_text(access, "Creator"), "Ann O'Hara")
                self.assertIsNotNone(child_text(access, "CreationDate"))
                self.assertIsNotNone(child(meta, "Proxy"))

    def test_bad_puts_change_nothing(self):
        before = self.server.get("rest/clips_metadata/5001").body
        cases = [(5001, b"<entry><ClipMetadata>", 400), (5001, b"<entry><Other/></entry>", 400),
                 (5001, b"", 400), (99999, CLIENT_PUT.encode("utf-8"), 404), (-1, CLIENT_PUT.encode("utf-8"), 404)]
        for clip, body, status in cases:
            with self.subTest(clip=clip, body=body[:30]):
                r = self.server.request("PUT", "rest/clips_metadata/%d" % clip, body=body)
                self.assertEqual(r.status, status)
        self.assertEqual(self.server.get("rest/clips_metadata/5001").body, before)


class TrafficAndDeletionTest(unittest.TestCase):
    def setUp(self):
        self.server = support.Server(support.dataset(*support.MAIN))

    def tearDown(self):
        self.server.stop()

    def test_traffic_reports_are_recorded_and_checked(self):
        cases = [(b"size=999999999999&type=TYPE_API_PROXY_DOWNLOAD", 200),
                 (b"size=5&type=T&resourcename=A001C001.MP4", 200),
                 (b"size=-3&type=T", 200), (b"type=T", 400), (b"size=12x&type=T", 400), (b"size=1", 400)]
        for body, status in cases:
            with self.subTest(body):
                self.assertEqual(self.server.request("POST", "rest/trafficreport", body=body).status, status)
        self.assertEqual(self.server.admin("GET", "traffic"), [
            {"size": "999999999999", "type": "TYPE_API_PROXY_DOWNLOAD"},
            {"size": "5", "type": "T", "resourcename": "A001C001.MP4"},
            {"size": "-3", "type": "T"}])

    def test_delete_removes_the_shot_its_clips_and_files(self):
        r = self.server.request("DELETE", "rest/shots/1003")
        self.assertEqual(r.status, 200)
        self.assertEqual(self.server.request("DELETE", "rest/shots/1003").status, 404)
        self.assertEqual(self.server.request("DELETE", "rest/shots/4711").status, 404)
        self.assertEqual(self.server.get("rest/shots/1003/atom").status, 404)
        self.assertEqual(self.server.get("rest/clips/5005/atom").status, 404)
        self.assertEqual(self.server.get("ftproot/1003/A003C001/A003C001.MP4").status, 404)
        feed = self.server.get("rest/shots/atom").xml()
        self.assertNotIn("1003", titles(feed))
        self.assertEqual(child_text(feed.documentElement, "opensearch:totalResults"), "22")


if __name__ == "__main__":
    unittest.main()
