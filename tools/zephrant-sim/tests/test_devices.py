"""Camcorders: listing, description, registration, removal, camera profile,
a member's camcorders, stream pictures and commands."""

import unittest
import xml.etree.ElementTree as ET

from tests import support

ATOM = "{http://www.w3.org/2005/Atom}"
REGISTER = ('<?xml version="1.0" encoding="UTF-8"?><entry xmlns="http://www.w3.org/2005/Atom">'
            '<title>N-9</title><author><name>demo</name></author><updated>2024-05-01T09:30:00+09:00</updated>'
            '<content type="text/xml"><quorequipment version="1.0" action="%s"><name>Cam &amp; Co</name>'
            '<network_id>N-9</network_id>%s</quorequipment></content></entry>')


class DevicesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = support.Server(support.dataset(*support.MAIN))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def feed_serials(self, rel):
        r = self.server.request("GET", rel)
        self.assertEqual(r.status, 200, r.body)
        root = ET.fromstring(r.body)
        serials = [e.findtext(ATOM + "content/" + ATOM + "quorequipment/" + ATOM + "serial")
                   for e in root.findall(ATOM + "entry")]
        has_next = any(l.get("rel") == "next" for l in root.findall(ATOM + "link"))
        return serials, has_next

    def test_register_list_describe_and_remove(self):
        body = REGISTER % ("register", "<serial>S-REG</serial>")
        r = self.server.request("POST", "rest/users/acme/camcorders/?errmsglang=en", body=body.encode())
        self.assertEqual(r.status, 201, r.body)
        r = self.server.request("POST", "rest/users/acme/camcorders/", body=body.encode())
        self.assertEqual(r.status, 409)
        self.assertEqual(self.feed_serials("rest/users/acme/camcorders/atom?page=1"), (["S-REG"], False))

        r = self.server.request("GET", "rest/users/acme/camcorders/S-REG")
        self.assertEqual(r.status, 200)
        equipment = ET.fromstring(r.body)
        self.assertEqual(equipment.tag, "quorequipment")
        self.assertEqual(equipment.findtext("name"), "Cam & Co")
        self.assertIsNotNone(equipment.find("status/streaming/device"))
        r = self.server.request("GET", "rest/users/acme/camcorders/S-REG/?nobody=true")
        self.assertEqual((r.status, r.body), (200, b""))

        self.assertEqual(self.server.request("DELETE", "rest/users/acme/camcorders/S-REG").status, 200)
        self.assertEqual(self.server.request("DELETE", "rest/users/acme/camcorders/S-REG").status, 404)
        self.assertEqual(self.server.request("GET", "rest/users/acme/camcorders/S-REG").status, 404)

    def test_bad_registrations_are_refused(self):
        for body in (b"not xml", (REGISTER % ("register", "")).encode(),
                     (REGISTER % ("remove", "<serial>S-X</serial>")).encode(), b"<entry/>"):
            with self.subTest(body=body[:40]):
                r = self.server.request("POST", "rest/users/bad/camcorders/", body=body)
                self.assertEqual(r.status, 400)

    def test_feed_pages(self):
        self.assertEqual(self.feed_serials("rest/users/my_company/camcorders/atom?page=1&itemsperpage=1"),
                         (["S1001"], True))
        self.assertEqual(self.feed_serials("rest/users/my_company/camcorders/atom?page=2&itemsperpage=1"),
                         (["S1002"], False))
        r = self.server.request("GET", "rest/users/my_company/members/demo/property/camcorders/atom?page=1")
        self.assertEqual(r.status, 200)
        entries = ET.fromstring(r.body).findall(ATOM + "entry")
        self.assertEqual([e.findtext(ATOM + "title") for e in entries], ["S1001", "S1002"])
        self.assertIsNotNone(entries[0].find(ATOM + "entry"))

    def test_profile_needs_the_member_password(self):
        ok = '<?xml version="1.0"?><password>%s</password>' % support.PASSWORD
        r = self.server.request("POST", "rest/users/my_company/members/demo/quornwcon.zip", body=ok.encode())
        self.assertEqual(r.status, 200)
        self.assertTrue(r.body.startswith(b"PK"))
        for member, body in (("demo", b"<password>wrong</password>"), ("other", ok.encode()),
                             ("demo", b"garbage")):
            with self.subTest(member=member, body=body):
                r = self.server.request("POST", "rest/users/my_company/members/%s/quornwcon.zip" % member,
                                        body=body)
                self.assertIn(r.status, (400, 401))

    def test_stream_pictures_and_commands(self):
        r = self.server.request("GET", "rest/clients/stream/S1001")
        self.assertEqual(r.status, 200)
        self.assertTrue(r.body.startswith(b"\xff\xd8"))
        self.assertEqual(self.server.request("GET", "rest/clients/stream/unknown").status, 404)
        self.assertEqual(self.server.request("GET", "rest/clients/stream/S1001%2F..%2Fx").status, 404)
        self.assertEqual(self.server.request("POST", "rest/clients/command/rec", body=b"rec").status, 200)
        self.assertEqual(self.server.request("POST", "rest/clients/command/rec", body=b"stop").status, 400)


if __name__ == "__main__":
    unittest.main()
