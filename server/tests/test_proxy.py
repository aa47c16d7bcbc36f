"""The server behind Debian's nginx with the checked-in site (server/deploy/nginx-plimo.conf), as
it is deployed: slow and idle clients are nginx's to hold or drop while a player's registration
goes through; the server takes the client's address from the proxy alone; and nginx's own
refusals of a registration start with their status, as the game needs."""

import select
import socket
import threading
import time

import pytest

from conftest import TEST_KEY, LiveServer, add_member, http_request, unique_name
from game_client import game_body
from private_nginx import NGINX, PrivateNginx

PER_ADDRESS = 16  # limit_conn of the site
HEADER_TIMEOUT = 10  # client_header_timeout of the site


@pytest.fixture(scope="module")
def proxied(tmp_path_factory, program, new_database, database_kind):
    assert NGINX.exists(), "nginx is missing: run scripts/install-deps.sh"
    folder = tmp_path_factory.mktemp("proxied")
    workers = 2 if database_kind == "postgresql" else None
    server = LiveServer(folder, program[0], new_database("proxied"), workers,
                        extra=["--trusted-proxy", "127.0.0.1"])
    (folder / "nginx").mkdir()
    nginx = PrivateNginx(folder / "nginx", server.port)
    yield server, nginx
    nginx.stop()
    assert server.stop() == 0


def register_through(nginx, body, source):
    return http_request(nginx.port, "POST", "/r0005.asp", body,
                        {"Content-Type": "application/x-www-form-urlencoded"}, source, timeout=30)


class SlowClients:
    """Connections that send nothing, or trickle one byte a second into a request header or a
    registration body, until nginx answers or closes them."""

    def __init__(self, port, idle, header, body):
        self.conns = {}
        for kind, count, first in (("idle", idle, b""),
                                   ("header", header, b"GET /version.asp HTTP/1.1\r\n"),
                                   ("body", body, b"POST /r0005.asp HTTP/1.1\r\nHost: x\r\n"
                                                  b"Content-Length: 100000\r\n\r\n")):
            for _ in range(count):
                s = socket.create_connection(("127.0.0.1", port), timeout=5)
                s.setblocking(False)
                if first:
                    s.send(first)
                self.conns[s] = [kind, None]  # None while held, else what nginx answered
        self.running = True
        self.thread = threading.Thread(target=self._trickle)
        self.thread.start()

    def _trickle(self):
        while self.running:
            held = [s for s, (_, answer) in self.conns.items() if answer is None]
            readable, _, _ = select.select(held, [], [], 1.0)
            for s in readable:
                try:
                    self.conns[s][1] = s.recv(4096) or b"closed"
                except OSError:
                    self.conns[s][1] = b"closed"
            for s in held:
                if self.conns[s][0] != "idle" and self.conns[s][1] is None:
                    try:
                        s.send(b"x")
                    except OSError:
                        self.conns[s][1] = b"closed"

    def held(self, kind) -> int:
        return sum(1 for k, answer in self.conns.values() if k == kind and answer is None)

    def answers(self, kind) -> list:
        return [answer for k, answer in self.conns.values() if k == kind and answer is not None]

    def close(self):
        self.running = False
        self.thread.join()
        for s in self.conns:
            s.close()


def test_slow_and_idle_clients_leave_registrations_answered(proxied, program):
    server, nginx = proxied
    user = unique_name("patient")
    add_member(server.db, user, "pw")
    slow = SlowClients(nginx.port, idle=100, header=100, body=100)
    try:
        time.sleep(1.5)  # every slow client has been taken in and sent its first bytes
        started = time.monotonic()
        reply = register_through(nginx, game_body(TEST_KEY, user, "pw", 777, program[1]),
                                 "127.0.0.2")
        answered_in = time.monotonic() - started
        assert reply.text == "0\r\n2\r\n", reply.text
        print(f"registration through nginx with 300 slow clients: {answered_in * 1000:.0f} ms")

        # Beyond the connections one address may hold, a body's sender is refused at once, in
        # the game's terms; the rest wait on nginx, never on the server.
        deadline = time.monotonic() + 10
        while slow.held("body") > PER_ADDRESS and time.monotonic() < deadline:
            time.sleep(0.2)
        assert slow.held("body") == PER_ADDRESS
        assert all(a.startswith(b"HTTP/1.1 429") and b"\r\n\r\n429\r\n0\r\n" in a
                   for a in slow.answers("body"))
        # A header sent a byte a second is given up after the header timeout.
        deadline = time.monotonic() + HEADER_TIMEOUT + 5
        while slow.held("header") and time.monotonic() < deadline:
            time.sleep(0.5)
        assert slow.held("header") == 0
    finally:
        slow.close()


def test_client_address_is_taken_from_the_proxy_alone(proxied, program):
    server, nginx = proxied
    through = register_through(nginx, b"", "127.0.0.3")
    direct = http_request(server.port, "GET", "/version.asp?gameid=1",
                          headers={"X-Forwarded-For": "10.9.8.7"}, source="127.0.0.4")
    assert through.status == 400 and direct.status == 200
    log = server.log_text()
    assert '127.0.0.3 "POST /r0005.asp" 400' in log
    assert '127.0.0.4 "GET /version.asp?gameid=1" 200' in log and "10.9.8.7" not in log


@pytest.mark.parametrize("path, size, status, start", [
    ("/r0005.asp", 500 * 1024, 413, "413\r\n0\r\n"),
    ("/version.asp?gameid=1", 5 * 1024, 413, "<html>"),
])
def test_proxy_refuses_large_bodies_in_the_games_terms(proxied, path, size, status, start):
    _, nginx = proxied
    r = http_request(nginx.port, "POST", path, b"x" * size, source="127.0.0.5")
    assert r.status == status and r.text.startswith(start), r.text[:80]


def test_micro_cache_keeps_public_answers_only(proxied):
    _, nginx = proxied

    def get(path, headers=None):
        return http_request(nginx.port, "GET", path, headers=headers)

    for path in ("/", "/scores/?period=week", "/members/nobody", "/scores/records.atom",
                 "/api/v1/standings"):
        first = get(path)
        again = get(path, {"Cookie": "plimo_session=anything"})
        assert (again.status, again.headers.get("X-Cache")) == (first.status, "HIT"), path
        assert again.data == first.data
        if first.status == 200:
            assert get(path, {"If-None-Match": first.headers["ETag"]}).status == 304
    for path in ("/user/default.asp", "/scores/find-me", "/version.asp?gameid=2", "/replay/1"):
        get(path)
        assert "X-Cache" not in get(path).headers, path
    registration = register_through(nginx, b"f1=x", None)
    assert registration.status == 400 and "X-Cache" not in registration.headers
