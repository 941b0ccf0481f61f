"""fixture start|stop: what CTest fixtures use."""

import os
import signal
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
        self.assertIn(b"the server (pid %d) was running; stopped it" % pid, stopped.stdout)
        self.assertFalse(alive(pid))
        self.assertFalse(os.path.exists(os.path.join(folder, "pid")))
        again = fixture("stop", folder)
        self.assertEqual(again.returncode, 0)
        self.assertIn(b"no server recorded", again.stdout)

        stamp = os.path.getmtime(os.path.join(read(folder, "data"), "dataset.json"))
        time.sleep(0.01)
        self.assertEqual(fixture("start", folder, "--shots", "3", "--seconds", "0.5").returncode, 0)
        fixture("stop", folder)
        self.assertEqual(os.path.getmtime(os.path.join(read(folder, "data"), "dataset.json")), stamp)

    def test_stop_fails_naming_a_server_that_ended_before_it_with_its_log(self):
        folder = support.scratch("fixture")
        started = fixture("start", folder, "--shots", "2", "--seconds", "0.5")
        self.assertEqual(started.returncode, 0, started.stderr)
        pid = int(read(folder, "pid"))
        os.kill(pid, signal.SIGKILL)
        while alive(pid):
            time.sleep(0.05)
        stopped = fixture("stop", folder)
        self.assertEqual(stopped.returncode, 1)
        self.assertIn(b"the server (pid %d) was not running: it ended before this stop" % pid, stopped.stderr)
        self.assertIn(b"listening on " + read(folder, "url").encode(), stopped.stderr)
        self.assertIn(b"watcher: the server (pid %d) was killed by SIGKILL (9)" % pid, stopped.stderr)
        self.assertFalse(os.path.exists(os.path.join(folder, "pid")))

    def test_the_servers_log_says_who_stopped_it(self):
        folder = support.scratch("fixture")
        self.assertEqual(fixture("start", folder, "--shots", "2", "--seconds", "0.5").returncode, 0)
        pid = read(folder, "pid")
        stopper = subprocess.Popen([sys.executable, support.FIXTURE, "stop", folder], stdout=subprocess.PIPE)
        stopper.communicate(timeout=120)
        self.assertEqual(stopper.returncode, 0)
        log = read(folder, "server.log")
        self.assertRegex(log, r"ending on SIGTERM \(15\) from pid %d \(\S*python\S* \S*fixture "
                         r"stop " % stopper.pid)
        self.assertIn("watcher: the server (pid %s) exited with status 0" % pid, log)

    def test_a_server_that_does_not_start_fails_the_start_with_its_log_and_leaves_nothing_to_stop(self):
        folder = support.scratch("fixture")
        started = fixture("start", folder, "--shots", "2", "--seconds", "0.5", "--fault", "x=explode")
        self.assertNotEqual(started.returncode, 0)
        self.assertIn(b"unknown fault action", started.stderr)
        self.assertIn(b"watcher: the server (pid ", started.stderr)
        self.assertIn(b") exited with status 1", started.stderr)
        stopped = fixture("stop", folder)
        self.assertEqual(stopped.returncode, 0, stopped.stderr)
        self.assertIn(b"no server recorded", stopped.stdout)


if __name__ == "__main__":
    unittest.main()
