"""make-dataset: determinism and the variety the clients' tests rely on."""

import hashlib
import os
import subprocess
import sys
import unittest
import xml.dom.minidom

from tests import support
from tests.support import child, child_text

SMALL = ("--shots", "8", "--clips-per-shot", "2", "--seconds", "0.5")


def tree_digest(folder):
    """{relative path: sha256} of every file below folder."""
    out = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return out


class DeterminismTest(unittest.TestCase):
    def test_same_seed_gives_the_same_files_and_another_seed_does_not(self):
        first = support.make_dataset(support.scratch("det"), *SMALL, "--seed", "3")
        second = support.make_dataset(support.scratch("det"), *SMALL, "--seed", "3")
        other = support.make_dataset(support.scratch("det"), *SMALL, "--seed", "4")
        a, b, c = tree_digest(first), tree_digest(second), tree_digest(other)
        self.assertGreater(len(a), 30)
        self.assertEqual(a, b)
        self.assertNotEqual(a["dataset.json"], c["dataset.json"])
        self.assertNotEqual(a["ftproot/1001/A001C001/A001C001.MP4"],
                            c["ftproot/1001/A001C001/A001C001.MP4"])

    def test_regenerating_replaces_an_earlier_data_set_only(self):
        folder = support.make_dataset(support.scratch("regen"), "--shots", "2", "--seconds", "0.5")
        support.make_dataset(folder, "--shots", "1", "--seconds", "0.5")
        self.assertFalse(os.path.exists(os.path.join(folder, "ftproot", "1002")))
        foreign = support.scratch("foreign")
        with open(os.path.join(foreign, "keep.txt"), "w") as f:
            f.write("mine")
        result = subprocess.run([sys.executable, support.MAKE_DATASET, "--out", foreign],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(os.listdir(foreign), ["keep.txt"])


class VarietyTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = support.dataset(*support.MAIN)
        cls.index = support.load_index(cls.data)
        cls.shots = cls.index["shots"]
        cls.clips = [c for s in cls.shots for c in s["clips"]]

    def test_names_with_blanks_apostrophes_non_ascii_and_a_traversal(self):
        authors = {s["author"] for s in self.shots}
        models = {c["meta"]["ModelName"] for c in self.clips}
        for names in (authors, models):
            self.assertTrue(any(" " in n for n in names))
            self.assertTrue(any("'" in n for n in names))
            self.assertTrue(any(any(ord(ch) > 127 for ch in n) for n in names))
        self.assertEqual([s["author"] for s in self.shots if "../" in s["author"]],
                         ["../../escape attempt"])

    def test_unpublished_multi_clip_and_single_clip_shots(self):
        self.assertTrue(any(s["published"] is None for s in self.shots))
        self.assertTrue(any(s["published"] for s in self.shots))
        self.assertTrue(any(len(s["clips"]) > 1 for s in self.shots))
        self.assertTrue(any(len(s["clips"]) == 1 for s in self.shots))

    def test_all_three_document_namespaces_occur(self):
        self.assertEqual({c["urn"] for c in self.clips}, {
            "urn:schemas-Tessmark:Quor:ClipMetadata:v3.1",
            "urn:schemas-Tessmark:Quor:ClipMetadata:Dorvex:v1.0",
            "urn:schemas-Tessmark:Quor:ClipMetadata:Silvane:v2.0"})

    def test_clip_documents_on_disk(self):
        for shot in self.shots:
            gids = [c["global_clip_id"] for c in shot["clips"]]
            for index, clip in enumerate(shot["clips"]):
                with self.subTest(clip=clip["name"]):
                    doc = xml.dom.minidom.parse(os.path.join(self.data, clip["files"]["CLIP"]["path"]))
                    main = doc.documentElement
                    self.assertEqual(main.tagName, "ClipMain")
                    self.assertEqual(main.getAttribute("xmlns"), clip["urn"])
                    content = child(main, "ClipContent")
                    self.assertEqual(child_text(content, "ClipName"), clip["name"])
                    self.assertEqual(child_text(content, "Format"), "MP4")
                    self.assertEqual(child_text(content, "EditUnit"), "1001/30000")
                    relation = child(content, "Relation")
                    self.assertEqual(child_text(relation, "GlobalShotID"), shot["global_shot_id"])
                    self.assertEqual(int(child_text(relation, "OffsetInShot")), index * clip["frames"])
                    top = child(child(relation, "Connection"), "Top")
                    self.assertEqual(child_text(top, "GlobalClipID"), gids[0])
                    meta = child(content, "ClipMetadata")
                    self.assertRegex(child_text(child(meta, "Access"), "CreationDate"),
                                     r"T[0-9:]{8}\+09:00$")
                    for name in ("Manufacturer", "SerialNo.", "ModelName"):
                        self.assertTrue(child_text(child(meta, "Device"), name))
                    proxy = child(meta, "Proxy")
                    self.assertEqual(child_text(proxy, "ProxyFormat"), "MP4")
                    self.assertIsNotNone(child(proxy, "ProxyElementList"))
                    memo = child(child(meta, "MemoList"), "Memo")
                    self.assertIn("id: " + shot["media"], child_text(memo, "Text"))


if __name__ == "__main__":
    unittest.main()
