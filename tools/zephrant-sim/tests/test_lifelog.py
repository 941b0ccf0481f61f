"""The server's log says why it ended: the signal and its sender, an uncaught
error with its trace, or the normal end."""

import faulthandler
import os
import resource
import select
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

from tests import support
from zsim.lifelog import LifeLog


class SignalEndTest(unittest.TestCase):
    def test_each_ending_signal_is_logged_with_its_sender_and_ends_the_server_cleanly(self):
        data = support.dataset("--shots", "2", "--seconds", "0.5")
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1,
                       signal.SIGUSR2, signal.SIGALRM):
            with self.subTest(signal=signum.name):
                server = support.Server(data)
                os.kill(server.process.pid, signum)
                status = server.process.wait(30)
                log = server.process.stderr.read().decode("utf-8")
                server.stop()
                self.assertEqual(status, 0, log)
                self.assertIn("listening on %s" % server.url, log)
                self.assertIn("ending on %s (%d) from pid %d (" % (signum.name, signum, os.getpid()), log)
                self.assertIn("ended with status 0, after %s" % signum.name, log)

    def test_a_signal_from_another_process_names_that_process(self):
        server = support.Server(support.dataset("--shots", "2", "--seconds", "0.5"))
        sender = subprocess.Popen([sys.executable, "-c", "import os, signal; os.kill(%d, signal.SIGTERM)"
                                   % server.process.pid])
        sender.wait(30)
        status = server.process.wait(30)
        log = server.process.stderr.read().decode("utf-8")
        server.stop()
        self.assertEqual(status, 0, log)
        self.assertRegex(log, r"ending on SIGTERM \(15\) from pid %d \((already ended|.*)\)" % sender.pid)


class AcceptFailureTest(unittest.TestCase):
    def test_a_server_out_of_file_descriptors_logs_the_failed_accepts_and_answers_again_after(self):
        data = support.dataset("--shots", "2", "--seconds", "0.5")

        def few_files():
            resource.setrlimit(resource.RLIMIT_NOFILE, (32, 32))

        process = subprocess.Popen([sys.executable, support.RUN, "--data", data, "--port", "0"],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                   preexec_fn=few_files)
        log = b""
        try:
            url = process.stdout.readline().decode().strip()[len("listening on "):]
            host, port = url[len("http://"):].rstrip("/").split(":")
            # Each accepted connection holds one of the server's 32 files.
            held = [socket.create_connection((host, int(port)), timeout=10) for _ in range(40)]
            deadline = time.monotonic() + 120
            while b"cannot accept" not in log and process.poll() is None and time.monotonic() < deadline:
                if select.select([process.stderr], [], [], 1)[0]:
                    log += os.read(process.stderr.fileno(), 65536)
            for connection in held:
                connection.close()
            answered = None
            for _ in range(100):
                try:
                    with urllib.request.urlopen(url + "_admin/state", timeout=10) as r:
                        answered = r.status
                    break
                except OSError:
                    time.sleep(0.1)
            self.assertEqual(answered, 200)
        finally:
            process.terminate()
            process.wait(30)
            log = (log + process.stderr.read()).decode("utf-8")
            process.stdout.close()
            process.stderr.close()
        self.assertIn("(open files limit 32)", log)
        self.assertRegex(log, r"cannot accept a connection \(\d+ failures so far\): \[Errno 24\] Too many open files")


class ErrorLogTest(unittest.TestCase):
    """The hooks of a LifeLog, in this process, writing to a file."""

    def setUp(self):
        self.saved = (threading.excepthook, sys.excepthook)
        handle, self.path = tempfile.mkstemp(dir=support.scratch("lifelog"))
        os.close(handle)
        self.stream = open(self.path, "w", encoding="utf-8")
        self.log = LifeLog(self.stream)
        self.log.catch_errors()

    def tearDown(self):
        faulthandler.disable()
        threading.excepthook, sys.excepthook = self.saved
        self.stream.close()

    def text(self):
        self.stream.flush()
        with open(self.path, encoding="utf-8") as f:
            return f.read()

    def test_an_uncaught_error_of_a_thread_is_logged_with_its_trace(self):
        def fail():
            raise LookupError("no such thing here")

        thread = threading.Thread(target=fail, name="worker-7")
        thread.start()
        thread.join()
        text = self.text()
        self.assertIn("uncaught error in thread worker-7:", text)
        self.assertIn("Traceback (most recent call last):", text)
        self.assertIn("in fail", text)
        self.assertIn("LookupError: no such thing here", text)

    def test_an_uncaught_error_of_the_main_thread_is_logged_with_its_trace(self):
        try:
            raise KeyError("lost key")
        except KeyError:
            sys.excepthook(*sys.exc_info())
        text = self.text()
        self.assertIn("uncaught error:", text)
        self.assertIn("KeyError: 'lost key'", text)

    def test_the_end_names_its_status_and_reason(self):
        self.log.ended(0)
        self.assertRegex(self.text(), r"zephrant-sim \S+ pid %d: ended with status 0, without a signal\n"
                         % os.getpid())


if __name__ == "__main__":
    unittest.main()
