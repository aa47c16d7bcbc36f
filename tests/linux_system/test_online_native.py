"""The Linux program's registration over libcurl and its own back ends (settings file, system
facts): against our competition server on the loopback through every answer it gives, and
against hostile servers that answer past the bound, without end, too slowly, with a wrong status,
with nothing, or not at all.

Each registration is one run of the probe (PLIMO_PROBE, tests/linux_system/online_probe.cpp),
which prints what the request holds afterwards. The probe's build has the server's host and port
built in, as the Linux program's does (scripts/build.sh): RealServer takes turns with the Windows
builds' online cases for that port; the hostile servers listen on ports of their own."""

import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from urllib.parse import parse_qsl

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
from competition_server import MEMBER, PASSWORD, CompetitionServer  # noqa: E402
NO_ANSWER = -3
# A curl failure is 20000 + its CURLcode (src/sys/linux/http_client_curl.h).
COULDNT_CONNECT, TIMED_OUT, GOT_NOTHING = 20007, 20028, 20052
FIELDS = ["f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9", "fa", "fb", "fc", "fd",
          "fe", "ff", "fg", "fh", "fi"]


def probe(args, config_home, quick_clock=True):
    """One registration; its result as a dict, the message decoded."""
    env = dict(os.environ, XDG_CONFIG_HOME=config_home)
    # The loopback is reached directly, as the game reaches it without a proxy.
    for name in ("http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"):
        env.pop(name, None)
    command = [os.environ["PLIMO_PROBE"]] + args + (["--quick-clock"] if quick_clock else [])
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=150)
    if done.returncode != 0:
        raise AssertionError("the probe failed: %s" % done.stderr)
    result = json.loads(done.stdout)
    result["message"] = bytes.fromhex(result.pop("message_hex")).decode("latin-1")
    result["stderr"] = done.stderr
    return result


def stored_identity(config_home):
    """The computer identity in the settings file, in the text form the server stores."""
    with open(os.path.join(config_home, "plimo", "settings.ini"), encoding="latin-1") as f:
        text = f.read()
    section = text.split("[SOFTWARE\\\\nim-bari\\\\ComputerID]", 1)[1]
    b = re.search(r"^ID=hex:([0-9a-f]{32})$", section, re.M).group(1)
    b = [b[i:i + 2] for i in range(0, 32, 2)]
    return "-".join(["".join(b[3::-1]), "".join(b[5:3:-1]), "".join(b[7:5:-1]),
                     "".join(b[8:10]), "".join(b[10:16])]).upper()


class OnlineCase(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="plimo-linux-online-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.config = os.path.join(self.folder, "config")


class RealServer(OnlineCase):

    def setUp(self):
        super().setUp()
        self.port = int(os.environ.get("PLIMO_HTTP_PORT", "0"))
        if os.environ.get("PLIMO_SCORE_HOST") != "127.0.0.1" or self.port in (0, 80):
            self.skipTest("this build does not point its online services at the loopback")

    def start_server(self, key=None):
        server = CompetitionServer(
            self.folder, os.environ["PLIMO_PROBE_RECORD"],
            os.path.join(os.environ["PLIMO_BUILD_DIR"], "CMakeCache.txt"), self.port, key=key)
        self.addCleanup(server.stop)
        return server

    def register(self, user, password, score=1200, quick_clock=True):
        return probe(["register", user, password, str(score)], self.config, quick_clock)

    def test_every_answer_of_our_server(self):
        server = self.start_server()
        self.assertEqual(self.register("nobody@example.com", PASSWORD)["result"], 2)
        answer = self.register(MEMBER, "wrong")
        self.assertEqual((answer["result"], answer["version"], answer["returned"]), (3, 1, -2))
        self.assertEqual(server.registrations(), [])

        # Registered, with every fact the Linux back ends give measured for real, and counted:
        # the identity of the settings file, a known build, no tampering.
        answer = self.register(MEMBER, PASSWORD, 4321, quick_clock=False)
        self.assertEqual((answer["result"], answer["version"], answer["returned"]), (0, 1, 0))
        rows = server.registrations()
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0]["score"], 4321)
        self.assertEqual(rows[0]["flags"], 0, "tampered or not an accepted build")
        self.assertEqual(rows[0]["build"], "plimo-online-probe")
        self.assertEqual(rows[0]["computer_id"], stored_identity(self.config))
        # The next run sends the same identity.
        self.register(MEMBER, PASSWORD, 4322)
        self.assertEqual(server.registrations()[1]["computer_id"], stored_identity(self.config))

        # The password is in no setting and no line the server logged. (No server at all is a
        # case of HostileServers: this port is shared, and another server may take it at once.)
        server.stop()
        for place in (os.path.join(self.config, "plimo", "settings.ini"), server.log.name):
            with open(place, "rb") as f:
                self.assertNotIn(PASSWORD.encode(), f.read(), place)

    def test_a_server_that_cannot_read_the_form_is_no_answer(self):
        # Another key: the server answers HTTP 400 with a body that starts with a number.
        self.start_server(key="00112233445566FF")
        answer = self.register(MEMBER, PASSWORD)
        self.assertEqual((answer["result"], answer["version"]), (NO_ANSWER, 0))
        self.assertTrue(answer["message"].startswith("400"), answer["message"])


class HostileServer:
    """A server of one connection at a time on a port of its own, answering with reply(conn)
    once it has read the request, which it keeps."""

    def __init__(self, reply):
        self.reply = reply
        self.requests = []
        self.sent = 0
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        self.listener.settimeout(0.2)
        while not self.stopping.is_set():
            try:
                conn, _ = self.listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            with conn:
                conn.settimeout(10)
                try:
                    self.requests.append(self.read_request(conn))
                    self.reply(self, conn)
                except OSError:
                    pass  # the client went away, as it should once it has read enough

    @staticmethod
    def read_request(conn):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = conn.recv(65536)
            if not chunk:
                break
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        while len(body) < int(headers.get("content-length", "0")):
            chunk = conn.recv(65536)
            if not chunk:
                break
            body += chunk
        return {"line": lines[0], "headers": headers, "body": body.decode("latin-1")}

    def send(self, conn, data):
        conn.sendall(data)
        self.sent += len(data)

    def stop(self):
        self.stopping.set()
        self.listener.close()
        self.thread.join(timeout=70)


def endless(server, conn, head):
    server.send(conn, head + b"0\r\n7\r\n")
    while not server.stopping.is_set():
        server.send(conn, b"x" * 65536)


def stalled(server, conn):
    server.send(conn, b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0\r\n")
    server.stopping.wait(70)


def trickled(server, conn):
    server.send(conn, b"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n")
    for byte in b"2\r\n1\r\n":
        time.sleep(0.3)
        server.send(conn, bytes([byte]))


class HostileServers(OnlineCase):

    def post(self, reply):
        server = HostileServer(reply)
        self.addCleanup(server.stop)
        answer = probe(["post", str(server.port), MEMBER, PASSWORD, "1200"], self.config)
        return server, answer

    def test_the_request_is_the_form_post_of_every_program(self):
        server, answer = self.post(lambda s, c: s.send(
            c, b"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n3\r\n5\r\n"))
        self.assertEqual((answer["result"], answer["version"], answer["returned"]), (3, 5, 0))
        request = server.requests[0]
        self.assertEqual(request["line"], "POST /r0005.asp HTTP/1.1")
        self.assertEqual(request["headers"]["content-type"], "application/x-www-form-urlencoded")
        self.assertEqual(request["headers"]["user-agent"], "SpelHttp")
        self.assertNotIn("expect", request["headers"])
        self.assertEqual([name for name, _ in parse_qsl(request["body"], keep_blank_values=True)],
                         FIELDS)
        self.assertEqual(dict(parse_qsl(request["body"]))["f2"], "25")

    def test_a_reply_past_the_bound_is_read_only_up_to_it(self):
        for name, head in [
                ("huge", b"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n"),
                ("endless", b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"),
                ("endless chunks", b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   b"7fffffff\r\n")]:
            with self.subTest(name):
                server, answer = self.post(lambda s, c, head=head: endless(s, c, head))
                # Read to the bound and no further: the first lines are the answer, and the
                # transfer ended there, not when the time ran out.
                self.assertEqual((answer["result"], answer["version"]), (0, 7))
                self.assertEqual(len(answer["message"]), 255)
                self.assertEqual(answer["message"][:6], "0\r\n7\r\n")

    def test_answers_that_are_none(self):
        cases = [
            ("an error status", b"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 6\r\n\r\n"
                                b"0\r\n1\r\n", NO_ANSWER),
            ("a redirect", b"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/r0005.asp\r\n"
                           b"Content-Length: 6\r\n\r\n0\r\n1\r\n", NO_ANSWER),
            ("no number", b"HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\n<html>x</html>",
             NO_ANSWER),
            ("not HTTP", b"0\r\n1\r\n", None),
            ("nothing", b"", GOT_NOTHING),
        ]
        for name, reply, expected in cases:
            with self.subTest(name):
                server, answer = self.post(lambda s, c, reply=reply: s.send(c, reply))
                if expected is None:
                    # curl's own refusal of a reply without a status line.
                    self.assertGreater(answer["result"], 20000)
                else:
                    self.assertEqual(answer["result"], expected)
                self.assertEqual(answer["returned"], 0)
                self.assertEqual(len(server.requests), 1, "the redirect was followed")

    def test_a_slow_reply_is_waited_for_and_a_stalled_one_is_not_for_ever(self):
        server, answer = self.post(trickled)
        self.assertEqual((answer["result"], answer["version"]), (2, 1))
        server, answer = self.post(stalled)
        self.assertEqual(answer["result"], TIMED_OUT)
        self.assertLess(answer["seconds"], 60)

    def test_no_server_is_a_failure_to_connect(self):
        with socket.create_server(("127.0.0.1", 0)) as s:
            port = s.getsockname()[1]
        answer = probe(["post", str(port), MEMBER, PASSWORD, "1200"], self.config)
        self.assertEqual((answer["result"], answer["returned"]), (COULDNT_CONNECT, 0))
        self.assertIn("connect", answer["message"].lower())


if __name__ == "__main__":
    unittest.main()
