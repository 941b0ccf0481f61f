"""Authentication, HTTP/1.1 transport and the base URL prefix."""

import concurrent.futures
import shutil
import subprocess
import sys
import unittest

from tests import support


class TransportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = support.Server(support.dataset(*support.MAIN))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_first_line_names_the_loopback_base_url(self):
        self.assertRegex(self.server.first_line, r"^listening on http://127\.0\.0\.1:[0-9]+/$")

    def test_requests_without_the_account_get_401_with_a_basic_challenge(self):
        cases = [
            ("no credentials", "GET", "rest/services", None),
            ("wrong password", "GET", "rest/services", support.auth_header(password="nope")),
            ("wrong user", "GET", "rest/shots/atom", support.auth_header(user="eve")),
            ("not basic", "GET", "rest/services", "Bearer abc"),
            ("bad base64", "GET", "rest/services", "Basic ***"),
            ("file", "GET", "ftproot/1001/A001C001/A001C001.MP4", None),
            ("upload", "POST", "rest/upload/proxy", None),
        ]
        for name, method, path, header in cases:
            with self.subTest(name):
                headers = {"Authorization": header} if header else {}
                r = self.server.request(method, path, headers=headers, auth=False,
                                        body=b"x" * 1000 if method == "POST" else None)
                self.assertEqual(r.status, 401)
                self.assertEqual(r.reason, "Unauthorized")
                self.assertEqual(r.header("WWW-Authenticate"), 'Basic realm="Zephrant"')
                self.assertEqual(r.header("Content-Length"), "0")
                self.assertEqual(r.body, b"")

    @unittest.skipUnless(shutil.which("curl"), "curl is not installed")
    def test_curl_gets_401_then_the_service_element_with_the_account(self):
        url = self.server.url + "rest/services"
        plain = subprocess.run(["curl", "-s", "-i", url], stdout=subprocess.PIPE, timeout=30).stdout
        self.assertTrue(plain.startswith(b"HTTP/1.1 401 Unauthorized\r\n"))
        self.assertIn(b'\r\nWWW-Authenticate: Basic realm="Zephrant"\r\n', plain)
        body = subprocess.run(["curl", "-s", "-f", "-u", "%s:%s" % (support.USER, support.PASSWORD), url],
                              stdout=subprocess.PIPE, timeout=30).stdout
        self.assertEqual(body, b'<?xml version="1.0" encoding="UTF-8"?><service version="2.0"/>')

    def test_401_drains_the_body_and_keeps_the_connection_usable(self):
        conn = self.server.connection()
        try:
            r = self.server.request("POST", "rest/trafficreport", body=b"size=5&type=T" * 5000,
                                    auth=False, conn=conn)
            self.assertEqual(r.status, 401)
            r = self.server.request("GET", "rest/services", conn=conn)
            self.assertEqual(r.status, 200)
        finally:
            conn.close()

    def test_login_answers_the_service_element(self):
        r = self.server.get("rest/services")
        self.assertEqual(r.status, 200)
        self.assertEqual(r.reason, "OK")
        self.assertEqual(r.body, b'<?xml version="1.0" encoding="UTF-8"?><service version="2.0"/>')
        self.assertEqual(int(r.header("Content-Length")), len(r.body))

    def test_keep_alive_serves_many_requests_on_one_connection(self):
        conn = self.server.connection()
        try:
            for rel in ["rest/services", "rest/shots/atom", "rest/shots/1001/atom",
                        "ftproot/1001/A001C001/A001C001.BIN", "rest/services"]:
                r = self.server.request("GET", rel, conn=conn)
                self.assertEqual(r.status, 200, rel)
                self.assertIsNone(r.header("Transfer-Encoding"))
                self.assertIsNone(r.header("Content-Encoding"))
                self.assertEqual(int(r.header("Content-Length")), len(r.body))
            self.assertIsNotNone(conn.sock, "the server closed a keep-alive connection")
        finally:
            conn.close()

    def test_serves_more_than_32_connections_at_once(self):
        conns = [self.server.connection() for _ in range(40)]
        try:
            for c in conns:
                c.connect()

            def fetch(conn):
                return self.server.request("GET", "rest/shots/atom?page=2", conn=conn).status

            with concurrent.futures.ThreadPoolExecutor(max_workers=40) as pool:
                statuses = list(pool.map(fetch, conns))
            self.assertEqual(statuses, [200] * 40)
        finally:
            for c in conns:
                c.close()

    def test_unknown_paths_and_wrong_methods(self):
        cases = [("GET", "rest/nothing", 404, "Not Found"),
                 ("GET", "ftproot/1001/../dataset.json", 404, "Not Found"),
                 ("GET", "ftproot/../dataset.json", 404, "Not Found"),
                 ("DELETE", "rest/services", 405, "Method Not Allowed"),
                 ("POST", "rest/shots/atom", 405, "Method Not Allowed"),
                 ("DELETE", "rest/shots/abc", 404, "Not Found")]
        for method, path, status, reason in cases:
            with self.subTest(method=method, path=path):
                r = self.server.request(method, path)
                self.assertEqual((r.status, r.reason), (status, reason))

    def test_head_answers_the_length_without_a_body(self):
        get = self.server.get("ftproot/1001/A001C001/A001C001.MP4")
        head = self.server.request("HEAD", "ftproot/1001/A001C001/A001C001.MP4")
        self.assertEqual(head.status, 200)
        self.assertEqual(head.header("Content-Length"), str(len(get.body)))
        self.assertEqual(head.body, b"")


class PrefixTest(unittest.TestCase):
    def test_every_endpoint_lies_below_the_prefix(self):
        server = support.Server(support.dataset(*support.MAIN), "--prefix", "/svc/api")
        try:
            self.assertTrue(server.url.endswith("/svc/api/"))
            self.assertEqual(server.get("rest/services").status, 200)
            self.assertEqual(server.get("/rest/services").status, 404)
            feed = server.get("rest/shots/atom").xml()
            proxy = [l for l in feed.getElementsByTagName("link") if l.getAttribute("rel") == "alternate"][0]
            self.assertTrue(proxy.getAttribute("href").startswith(server.url + "rest/shots/"))
            self.assertTrue(proxy.getAttribute("src").startswith(server.url + "ftproot/"))
            self.assertEqual(server.get(proxy.getAttribute("src")).status, 200)
        finally:
            server.stop()

    def test_bad_start_options_stop_with_a_message(self):
        data = support.dataset(*support.MAIN)
        broken = support.scratch("broken")
        with open(broken + "/dataset.json", "w") as f:
            f.write('{"format": "zephrant-sim-dataset/1", "shots": [{"number": 1}]}')
        cases = [(["--data", data, "--bind", "0.0.0.0"], b"loopback"),
                 (["--data", data, "--bind", "example.org"], b"loopback"),
                 (["--data", support.scratch("empty")], b"dataset.json"),
                 (["--data", broken], b"malformed data set"),
                 (["--data", data, "--page-size", "0"], b"page-size"),
                 (["--data", data, "--fault", "x=explode"], b"unknown fault action")]
        for args, message in cases:
            with self.subTest(args=args):
                result = subprocess.run([sys.executable, support.RUN] + args, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, timeout=30)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stdout, b"")

if __name__ == "__main__":
    unittest.main()
