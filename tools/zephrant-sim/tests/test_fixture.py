"""fixture start|stop: what CTest fixtures use."""

import os
import subprocess
import sys
import time
import unittest
import urllib.request

from tests import support


def fixture(*args):
    return subprocess.run([sys.executable, support.FIXTURE] + list(args), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)


def read(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return f.read()


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class FixtureTest(unittest.TestCase):
    def test_start_writes_the_connection_files_and_stop_ends_the_server(self):
        folder = support.scratch("fixture")
        started = fixture("start", folder, "--shots", "3", "--seconds", "0.5", "--page-size", "2",
                          "--user", "tester", "--password", "pa ss")
        self.assertEqual(started.returncode, 0, started.stderr)
        try:
            url, pid = read(folder, "url"), int(read(folder, "pid"))
            self.assertEqual(started.stdout.decode().strip(), url)
            self.assertRegex(url, r"^http://127\.0\.0\.1:[0-9]+/$")
            self.assertEqual((read(folder, "user"), read(folder, "password")), ("tester", "pa ss"))
            self.assertEqual(read(folder, "admin-url"), url + "_admin/")
            self.assertIn("ZEPHRANT_SIM_URL=%s\n" % url, read(folder, "fixture.env"))
            self.assertIn("ZEPHRANT_SIM_ADMIN_URL=%s_admin/\n" % url, read(folder, "fixture.env"))
            self.assertEqual(read(folder, "data"), os.path.join(folder, "dataset"))
            request = urllib.request.Request(url + "rest/shots/atom",
                                             headers={"Authorization": support.auth_header("tester", "pa ss")})
            with urllib.request.urlopen(request, timeout=10) as r:
                self.assertIn(b"<opensearch:itemsPerPage>2</opensearch:itemsPerPage>", r.read())
            with open(read(folder, "journal"), encoding="utf-8") as f:
                self.assertIn('"path": "rest/shots/atom"', f.read())
        finally:
            stopped = fixture("stop", folder)
        self.assertEqual(stopped.returncode, 0, stopped.stderr)
        self.assertFalse(alive(pid))
        self.assertFalse(os.path.exists(os.path.join(folder, "pid")))
        self.assertEqual(fixture("stop", folder).returncode, 0)

        stamp = os.path.getmtime(os.path.join(read(folder, "data"), "dataset.json"))
        time.sleep(0.01)
        self.assertEqual(fixture("start", folder, "--shots", "3", "--seconds", "0.5").returncode, 0)
        fixture("stop", folder)
        self.assertEqual(os.path.getmtime(os.path.join(read(folder, "data"), "dataset.json")), stamp)


if __name__ == "__main__":
    unittest.main()
