"""File serving: whole files, byte ranges, 416, and the media themselves."""

import json
import os
import subprocess
import unittest

from tests import support

PROXY = "ftproot/1002/A002C002/A002C002.MP4"


class FileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = support.dataset(*support.MAIN)
        cls.server = support.Server(cls.data)
        with open(os.path.join(cls.data, PROXY), "rb") as f:
            cls.bytes = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_whole_file(self):
        r = self.server.get(PROXY)
        self.assertEqual((r.status, r.reason), (200, "OK"))
        self.assertEqual(r.body, self.bytes)
        self.assertEqual(r.header("Content-Type"), "video/mp4")
        self.assertEqual(r.header("Accept-Ranges"), "bytes")
        self.assertIsNone(r.header("Content-Range"))

    def test_ranges_answer_206_with_exactly_those_bytes(self):
        size = len(self.bytes)
        cases = [("bytes=100-199", 100, 199), ("bytes=1000-", 1000, size - 1),
                 ("bytes=-50", size - 50, size - 1), ("bytes=0-0", 0, 0),
                 ("bytes=%d-%d" % (size - 6, size + 1000), size - 6, size - 1),
                 ("bytes=-%d" % (size + 10), 0, size - 1), ("bytes=%d-" % (size - 1), size - 1, size - 1)]
        for header, first, last in cases:
            with self.subTest(header):
                r = self.server.get(PROXY, headers={"Range": header})
                self.assertEqual((r.status, r.reason), (206, "Partial Content"))
                self.assertEqual(r.header("Content-Range"), "bytes %d-%d/%d" % (first, last, size))
                self.assertEqual(r.header("Content-Length"), str(last - first + 1))
                self.assertEqual(r.body, self.bytes[first:last + 1])

    def test_range_bytes_equal_what_dd_cuts_from_the_file(self):
        r = self.server.get(PROXY, headers={"Range": "bytes=4096-12287"})
        cut = subprocess.run(["dd", "if=" + os.path.join(self.data, PROXY), "bs=4096", "skip=1",
                              "count=2", "status=none"], stdout=subprocess.PIPE, check=True).stdout
        self.assertEqual(r.status, 206)
        self.assertEqual(r.body, cut)

    def test_unsatisfiable_ranges_answer_416(self):
        size = len(self.bytes)
        for header in ("bytes=%d-" % size, "bytes=%d-%d" % (size + 5, size + 9), "bytes=-0"):
            with self.subTest(header):
                r = self.server.get(PROXY, headers={"Range": header})
                self.assertEqual((r.status, r.reason), (416, "Requested Range Not Satisfiable"))
                self.assertEqual(r.header("Content-Range"), "bytes */%d" % size)
                self.assertEqual(r.body, b"")

    def test_range_forms_that_are_ignored_get_the_whole_file(self):
        for header in ("bytes=20-10", "bytes=0-9,20-29", "items=0-9", "bytes=abc"):
            with self.subTest(header):
                r = self.server.get(PROXY, headers={"Range": header})
                self.assertEqual(r.status, 200)
                self.assertEqual(r.body, self.bytes)

    def test_if_range_serves_the_range_only_for_the_version_it_names(self):
        whole = self.server.get(PROXY)
        etag, modified = whole.header("ETag"), whole.header("Last-Modified")
        self.assertRegex(etag, r'^"[0-9a-f]+-[0-9a-f]+"$')
        self.assertTrue(modified.endswith(" GMT"), modified)
        cases = [(etag, 206), (modified, 206), ('"other"', 200), ("W/" + etag, 200),
                 ("Mon, 01 Jan 2001 00:00:00 GMT", 200)]
        for validator, status in cases:
            with self.subTest(validator):
                r = self.server.get(PROXY, headers={"Range": "bytes=100-", "If-Range": validator})
                self.assertEqual(r.status, status)
                self.assertEqual(r.body, self.bytes[100:] if status == 206 else self.bytes)
                self.assertEqual(r.header("ETag"), etag)

    def test_typed_rule_changes_only_the_type(self):
        self.server.admin("POST", "faults", {"rule": "GET %s=typed:text/plain" % PROXY})
        try:
            for headers, status, body in (({}, 200, self.bytes), ({"Range": "bytes=100-"}, 206, self.bytes[100:])):
                with self.subTest(headers):
                    r = self.server.get(PROXY, headers=headers)
                    self.assertEqual((r.status, r.header("Content-Type")), (status, "text/plain"))
                    self.assertEqual(r.body, body)
        finally:
            self.server.admin("DELETE", "faults")

    def test_clip_document_is_served_as_written_and_ranges_apply(self):
        rel = "ftproot/1002/A002C002/A002C002.XML"
        with open(os.path.join(self.data, rel), "rb") as f:
            on_disk = f.read()
        self.assertEqual(self.server.get(rel).body, on_disk)
        r = self.server.get(rel, headers={"Range": "bytes=5-"})
        self.assertEqual((r.status, r.body), (206, on_disk[5:]))

    def test_files_only_below_ftproot_of_live_clips(self):
        for rel in ("ftproot/1002/A002C002/", "ftproot/1002/A002C002/missing.MP4", "dataset.json",
                    "ftproot/%2e%2e/dataset.json"):
            with self.subTest(rel):
                self.assertEqual(self.server.get(rel).status, 404)


class MediaTest(unittest.TestCase):
    def test_ffprobe_reads_every_proxy_as_h264_aac_at_29_97_and_48k(self):
        data = support.dataset(*support.MAIN)
        for shot in support.load_index(data)["shots"]:
            for clip in shot["clips"]:
                entry = clip["files"].get("PROXY") or clip["files"]["VIDEO"]
                with self.subTest(entry["path"]):
                    out = subprocess.run(
                        ["ffprobe", "-v", "error", "-show_entries",
                         "stream=codec_type,codec_name,r_frame_rate,sample_rate,channels,nb_frames",
                         "-of", "json", os.path.join(data, entry["path"])],
                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True).stdout
                    streams = {s["codec_type"]: s for s in json.loads(out)["streams"]}
                    self.assertEqual(streams["video"]["codec_name"], "h264")
                    self.assertEqual(streams["video"]["r_frame_rate"], "30000/1001")
                    self.assertEqual(int(streams["video"]["nb_frames"]), clip["frames"])
                    self.assertEqual(streams["audio"]["codec_name"], "aac")
                    self.assertEqual(streams["audio"]["sample_rate"], "48000")
                    self.assertEqual(streams["audio"]["channels"], 2)


class FilesBaseTest(unittest.TestCase):
    def test_files_base_moves_file_links_only(self):
        server = support.Server(support.dataset(*support.MAIN), "--files-base", "http://127.0.0.1:9/media")
        try:
            text = server.get("rest/clips/5001/atom").body.decode("utf-8")
            self.assertIn('src="http://127.0.0.1:9/media/ftproot/1001/A001C001/A001C001.MP4"', text)
            text = server.get("rest/shots/atom").body.decode("utf-8")
            self.assertIn('href="%srest/shots/1001/atom"' % server.url, text)
            self.assertNotIn('src="%sftproot' % server.url, text)
        finally:
            server.stop()


if __name__ == "__main__":
    unittest.main()
