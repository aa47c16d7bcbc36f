"""The real server as scripts/server.sh starts it: start-up, members added from the command line,
many registrations at once, and what ends up in its log."""

import os
import stat
import subprocess
from concurrent.futures import ThreadPoolExecutor

from conftest import (REPO_ROOT, SERVER_SH, TEST_KEY, TEST_KEY_HEX, add_member, query, unique_name)
from game_client import game_body


def server_sh(*args, env=None, stdin=None):
    return subprocess.run([str(SERVER_SH), *args], capture_output=True, text=True, input=stdin,
                          env=dict(os.environ, **(env or {})), timeout=60)


def test_start_up_reports_database_builds_and_address(live_server):
    lines = "\n".join(live_server.startup)
    assert f"database: {live_server.db} (created)" in lines
    assert "accepted builds: win32" in lines
    assert "scramble key: from the environment" in lines
    assert TEST_KEY_HEX.lower() not in lines.lower()


def test_two_hundred_registrations_at_once_are_all_stored(live_server, program):
    members = [(unique_name("crowd"), "pw") for _ in range(20)]
    for user, password in members:
        add_member(live_server.db, user, password)
    bodies = [game_body(TEST_KEY, *members[i % 20], 100 + i, program[1], total_play_time=10_000 + i)
              for i in range(200)]

    with ThreadPoolExecutor(max_workers=200) as pool:
        replies = list(pool.map(lambda b: live_server.post("/r0005.asp", b), bodies))

    assert [r.text for r in replies] == ["0\r\n2\r\n"] * 200
    stored = query(live_server.db,
                   "SELECT r.score FROM registrations r JOIN members m ON m.id = r.member_id"
                   " WHERE m.user_name LIKE 'crowd%' ORDER BY r.score")
    assert stored == [(100 + i,) for i in range(200)]


def test_member_added_from_the_command_line_registers(live_server, program):
    user = unique_name("cli")
    r = server_sh("--db", str(live_server.db), "--add-member", user, "Cli-Pass-1")
    assert r.returncode == 0, r.stderr
    reply = live_server.post("/r0005.asp", game_body(TEST_KEY, user, "Cli-Pass-1", 42, program[1]))
    assert reply.text == "0\r\n2\r\n"
    stored = query(live_server.db, "SELECT password_hash FROM members WHERE user_name = :user",
                   user=user)
    assert stored[0][0].startswith("scrypt$") and "Cli-Pass-1" not in stored[0][0]
    # The operator's act is in the audit log; the password is not.
    logged = query(live_server.db, "SELECT act, new FROM audit_log WHERE subject LIKE :s",
                   s=f"member {user} %")
    assert logged == [("add-member", "member")]


def test_add_member_refusals_and_password_from_stdin(tmp_path):
    data = tmp_path / "data"
    env = {"XDG_DATA_HOME": str(data)}
    assert server_sh("--add-member", "anna@example.com", "-", env=env, stdin="from-stdin\n").returncode == 0
    db_file = data / "plimo" / "scores.sqlite3"
    assert stat.S_IMODE(db_file.stat().st_mode) == 0o600

    again = server_sh("--add-member", "ANNA@example.com", "other", env=env)
    assert again.returncode == 1 and "member already" in again.stderr
    too_long = server_sh("--add-member", "bo@example.com", "p" * 17, env=env)
    assert too_long.returncode == 1 and "16 characters" in too_long.stderr
    hashes = query(db_file, "SELECT user_name FROM members")
    assert hashes == [("anna@example.com",)]


def test_log_holds_no_password_and_no_key(live_server, program):
    user, password = unique_name("logged"), "Log-Secret-77"
    add_member(live_server.db, user, password)
    live_server.post("/r0005.asp", game_body(TEST_KEY, user, password, 10, program[1]))
    live_server.post("/r0005.asp", game_body(TEST_KEY, user, "Wrong-Secret-88", 10, program[1]))
    reply = live_server.get(f"/user/default.asp?gameid=25&loginname={user}"
                            f"&loginpassword={password}&showable=1")
    assert reply.status == 303 and reply.headers["Location"].endswith("/user/default.asp")

    log = live_server.log_text()
    assert "/user/default.asp?gameid=25&loginname=" in log and '"POST /r0005.asp" 200' in log
    for secret in (password, "Wrong-Secret-88", TEST_KEY_HEX, TEST_KEY_HEX.lower()):
        assert secret not in log


def test_clear_message_without_debians_flask():
    # -S leaves out the system's site packages, as an interpreter without python3-flask would.
    r = subprocess.run(["/usr/bin/python3", "-S", str(REPO_ROOT / "server" / "main.py")],
                       capture_output=True, text=True, timeout=30)
    assert r.returncode == 1 and "python3-flask" in r.stderr and "install-deps.sh" in r.stderr


def test_session_holds_on_every_worker(live_server):
    # In the PostgreSQL run two worker processes take these requests, each on a new connection.
    user = unique_name("session")
    add_member(live_server.db, user, "pw")
    login = live_server.get(f"/user/default.asp?loginname={user}&loginpassword=pw")
    cookie = {"Cookie": login.headers["Set-Cookie"].split(";")[0]}
    pages = [live_server.request("GET", "/user/default.asp", headers=cookie).text for _ in range(12)]
    assert all(f"Your scores, {user}" in page for page in pages)
