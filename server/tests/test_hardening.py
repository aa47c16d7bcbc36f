"""The small points of the review, one test each: bodies limited per route and refused unread,
no redirect that carries a client's Host, the headers every page and the member page carry,
logout and sessions that end, the database file made owner-only at every start, the warning for
a password on the command line, and send-game floods refused while the database stays its size."""

import os
import re
import socket
import stat
import time
from concurrent.futures import ThreadPoolExecutor
from unittest import mock

import itsdangerous.timed
import pytest

from conftest import TEST_KEY, AppTarget, add_member, table_counts, unique_name
from game_client import game_body
from test_live_server import server_sh
from test_pages import member_address


def raw_request(port, head: bytes, body: bytes = b"") -> str:
    """Sends head and body as they are and returns the status line of the answer."""
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(head + body)
        answer = s.makefile("rb").readline()
    return answer.decode("latin-1").strip()


@pytest.mark.parametrize("case, declared, sent, status", [
    ("3 MiB, refused before it is sent", 3 << 20, 1024, "413"),
    ("5 KiB", 5 << 10, 5 << 10, "413"),
    ("a few bytes", 100, 100, "200"),
    ("5 KiB chunked", None, 5 << 10, "413"),
])
def test_other_routes_take_no_large_body(live_server, case, declared, sent, status):
    length = (f"Content-Length: {declared}" if declared is not None
              else "Transfer-Encoding: chunked").encode()
    head = b"GET /version.asp?gameid=2 HTTP/1.1\r\nHost: x\r\n" + length + b"\r\n\r\n"
    body = (b"x" * sent if declared is not None
            else b"%x\r\n" % sent + b"x" * sent + b"\r\n0\r\n\r\n")
    assert raw_request(live_server.port, head, body).split(" ")[1] == status


def test_redirects_name_no_host(target):
    forged = {"Host": "evil.example"}
    if target.kind == "app":
        r = target.client.get("/dll", headers=forged)
        location, status = r.headers["Location"], r.status_code
    else:
        r = target.request("GET", "/dll", headers=forged)
        location, status = r.headers["Location"], r.status
    assert (status, location) == (308, "/dll/")


@pytest.mark.parametrize("path", ["/user/default.asp", "/scores/", "/version.asp?gameid=2",
                                  "/nothing-here", "/replay/1"])
def test_every_answer_forbids_sniffing_framing_and_inline_code(target, path):
    r = target.get(path)
    assert r.headers["X-Content-Type-Options"] == "nosniff"
    policy = dict(d.strip().split(" ", 1) for d in r.headers["Content-Security-Policy"].split(";"))
    assert policy["default-src"] == "'self'" and policy["script-src"] == "'self'"
    assert policy["style-src"] == "'self'" and policy["frame-ancestors"] == "'none'"
    assert policy["form-action"] == "'self'"
    assert ("no-store" in r.headers.get("Cache-Control", "")) == path.startswith("/user/")


def logged_in(app, cookie) -> bool:
    app.client.set_cookie("localhost", "plimo_session", cookie)
    return "Your scores" in app.client.get("/user/default.asp").get_data(as_text=True)


def session_cookie(app, user, password) -> str:
    r = app.client.get(member_address(user, password))
    return re.search(r"plimo_session=([^;]*)", r.headers["Set-Cookie"]).group(1)


def test_logout_and_a_new_password_end_every_session(app_target):
    user = unique_name("sessions")
    add_member(app_target.db, user, "first-pw")
    browsers = [session_cookie(app_target, user, "first-pw") for _ in range(2)]
    assert all(logged_in(app_target, c) for c in browsers)

    app_target.client.set_cookie("localhost", "plimo_session", browsers[0])
    assert app_target.client.post("/user/logout").status_code == 303
    assert not any(logged_in(app_target, c) for c in browsers)  # a kept copy is no good either

    again = session_cookie(app_target, user, "first-pw")
    assert logged_in(app_target, again)
    r = server_sh("--db", str(app_target.db), "--set-password", user, "-", stdin="second-pw\n")
    assert r.returncode == 0 and "warning" not in r.stderr, r.stderr
    assert not logged_in(app_target, again)
    assert logged_in(app_target, session_cookie(app_target, user, "second-pw"))
    assert not logged_in(app_target, session_cookie(app_target, user, "first-pw"))


@pytest.mark.parametrize("age_days, valid", [(1.9, True), (2.1, False)])
def test_sessions_last_two_days(app_target, age_days, valid):
    user = unique_name("aged")
    add_member(app_target.db, user, "pw")
    signed_at = time.time() - age_days * 86400
    with mock.patch.object(itsdangerous.timed.time, "time", return_value=signed_at):
        cookie = session_cookie(app_target, user, "pw")
    assert logged_in(app_target, cookie) == valid


def test_database_file_is_made_owner_only_at_every_start(tmp_path):
    db_file = tmp_path / "scores.sqlite3"
    assert server_sh("--db", str(db_file), "--add-member", "a@example.com", "-",
                     stdin="pw\n").returncode == 0
    os.chmod(db_file, 0o644)
    assert server_sh("--db", str(db_file), "--add-member", "b@example.com", "-",
                     stdin="pw\n").returncode == 0
    assert stat.S_IMODE(db_file.stat().st_mode) == 0o600


def test_password_on_the_command_line_is_warned_of(tmp_path):
    db_file = tmp_path / "scores.sqlite3"
    typed = server_sh("--db", str(db_file), "--add-member", "a@example.com", "-", stdin="pw\n")
    given = server_sh("--db", str(db_file), "--add-member", "b@example.com", "Shown-pw")
    assert typed.returncode == given.returncode == 0
    assert "warning" not in typed.stderr
    assert "warning: a password on the command line shows in the process list" in given.stderr
    assert "Shown-pw" not in given.stderr + given.stdout


def test_send_game_floods_are_refused_and_the_database_stays_its_size(live_server):
    path = ("/sendgamefromgame.asp?computerid=6B29FC40-CA47-1067-B31D-00DD010662DA&gameid=25"
            "&from=a%40example.com&to=" + "b" * 200 + "%40example.com")
    sources = [f"127.0.2.{n}" for n in range(1, 5)]

    def flood(source):
        return [live_server.request("GET", path, source=source).status for _ in range(30)]

    before = table_counts(live_server.db)
    with ThreadPoolExecutor(4) as pool:
        statuses = list(pool.map(flood, sources))
    after_first = table_counts(live_server.db)
    with ThreadPoolExecutor(4) as pool:
        list(pool.map(flood, sources))

    assert statuses == [[200] * 10 + [429] * 20] * 4
    assert after_first == dict(before, send_game_counts=before["send_game_counts"] + 4)
    assert table_counts(live_server.db) == after_first
